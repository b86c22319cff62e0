/*
 * Turns the program's arguments into server options, stopping at the first bad one.
 * parseServerOptions() walks the arguments as name and value pairs, and the small parsers above it
 * return nothing or false for text they refuse, which the loop turns into a message in `error`.
 * Defaults that depend on other options, the game list and the store URL, are filled in after the
 * loop, so the order of options doesn't matter to them. The finished configuration then goes
 * through configProblem() as a whole.
 */
#include "server/command_line.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace server {
namespace {

// from_chars takes a leading '-' but no '+' or space, and reports a value too big for int64_t as
// an error. It also stops quietly at the first character it can't use, so the end must be
// compared: "12x" would otherwise read as 12.
std::optional<int64_t> wholeNumber(std::string_view text) {
  int64_t v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// A byte count, with an optional K or M (binary) after it.
std::optional<int64_t> byteCount(std::string_view text) {
  int64_t unit = 1;
  if (!text.empty() && (text.back() == 'K' || text.back() == 'k')) unit = 1024;
  if (!text.empty() && (text.back() == 'M' || text.back() == 'm')) unit = 1024 * 1024;
  // Only the suffix is cut, so "256K" parses 256 and gives 262144, while a bare "K" leaves empty
  // text and is refused.
  if (unit != 1) text.remove_suffix(1);
  auto v = wholeNumber(text);
  // The bound is checked before multiplying: at most 2^40 times 2^20 is 2^60, which still fits in
  // int64_t.
  if (!v || *v < 0 || *v > (int64_t{1} << 40)) return std::nullopt;
  return *v * unit;
}

// "HOST:PORT", with an IPv6 host in brackets ("[::1]:8080").
bool hostAndPort(std::string_view text, std::string& host, int& port) {
  // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:8080"
  // splits into "[::1]" and "8080", and the brackets come off below. `host` and `port` are written
  // only once both parts have passed.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view h = text.substr(0, colon);
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  const auto p = wholeNumber(text.substr(colon + 1));
  if (h.empty() || !p || *p < 0 || *p > 65535) return false;
  host = std::string(h);
  port = static_cast<int>(*p);
  return true;
}

// An empty item between commas is kept, but a trailing comma adds none: "a,,b" gives "a", "", "b",
// and "a," gives just "a". Empty text gives an empty list.
std::vector<std::string> commaList(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const auto comma = text.find(',');
    out.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

}  // namespace

std::string serverUsage() {
  return "usage: slots-server [--listen HOST:PORT] [--store sqlite:PATH|postgresql://...]\n"
         "                    [--games ID,ID,...] [--machines DIR]\n"
         "                    [--jackpot-seed COINS] [--jackpot-cap COINS] [--max-contribution COINS]\n"
         "                    [--claim-window SECONDS] [--board ROWS] [--threads N]\n"
         "                    [--upload-limit BYTES[K|M]] [--rate-limit PER_SECOND] [--rate-burst N]\n"
         "  --listen        address to serve on (default 127.0.0.1:8080; port 0 picks a free one)\n"
         "  --store         sqlite:PATH (default: server.sqlite in the game's data folder)\n"
         "                  or a PostgreSQL URL\n"
         "  --games         machines served (default: the gameIDs of the machine files)\n"
         "  --rate-limit    requests per second per client after a burst; 0 turns it off\n";
}

ParsedServerOptions parseServerOptions(std::span<const std::string> args,
                                       const std::filesystem::path& machinesDir,
                                       const std::filesystem::path& dataDir) {
  ParsedServerOptions out;
  ServerOptions& o = out.options;
  ServerConfig& c = o.config;
  std::filesystem::path machines = machinesDir;
  // Kept apart from the list itself, so that --games with an empty value still counts as given and
  // the machine files are not read.
  bool gamesGiven = false;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Tested before a value is demanded, because help stands alone. It is seen only where an
    // option name is expected: in "--store --help" it is taken as the store's value.
    if (a == "--help" || a == "-h") {
      o.help = true;
      return out;
    }
    if (i + 1 >= args.size()) {
      out.error = a.starts_with("--") ? a + " needs a value" : "unknown argument " + a;
      return out;
    }
    const std::string& v = args[++i];
    // Both bounds are inclusive. On failure the message is set here and nothing is returned, so
    // the caller leaves the field at its default.
    const auto number = [&](int64_t min, int64_t max) -> std::optional<int64_t> {
      auto n = wholeNumber(v);
      if (!n || *n < min || *n > max) {
        out.error = a + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        return std::nullopt;
      }
      return n;
    };
    std::optional<int64_t> n;
    if (a == "--listen") {
      if (!hostAndPort(v, o.host, o.port)) out.error = "--listen takes HOST:PORT";
    } else if (a == "--store") {
      o.storeUrl = v;
    } else if (a == "--games") {
      c.games = commaList(v);
      gamesGiven = true;
    } else if (a == "--machines") {
      machines = v;
    } else if (a == "--jackpot-seed") {
      // The condition tests whether a number came back, not its value, so 0 is accepted.
      if ((n = number(0, int64_t{1} << 53))) c.jackpotSeed = *n;
    } else if (a == "--jackpot-cap") {
      if ((n = number(0, int64_t{1} << 53))) c.jackpotCap = *n;
    } else if (a == "--max-contribution") {
      if ((n = number(0, int64_t{1} << 53))) c.maxContribution = *n;
    } else if (a == "--claim-window") {
      if ((n = number(1, 86400))) c.claimWindowSeconds = *n;
    } else if (a == "--board") {
      if ((n = number(1, 99))) c.boardSize = static_cast<int>(*n);
    } else if (a == "--threads") {
      if ((n = number(1, 1024))) c.threads = static_cast<int>(*n);
    } else if (a == "--upload-limit") {
      if (auto bytes = byteCount(v)) c.uploadLimit = static_cast<size_t>(*bytes);
      else out.error = "--upload-limit takes a byte count (262144, 256K, 1M)";
    } else if (a == "--rate-limit") {
      if ((n = number(0, 1'000'000))) c.rateLimit = static_cast<double>(*n);
    } else if (a == "--rate-burst") {
      if ((n = number(1, 1'000'000))) c.rateBurst = static_cast<double>(*n);
    } else {
      out.error = "unknown argument " + a;
    }
    // One check serves every branch above, so a branch only has to set the error.
    if (!out.error.empty()) return out;
  }

  if (!gamesGiven) {
    std::string why;
    c.games = gameIdsFromMachineFiles(machines, why);
    if (!why.empty()) {
      out.error = why + " (name the machines with --games)";
      return out;
    }
  }
  if (o.storeUrl.empty()) o.storeUrl = "sqlite:" + (dataDir / "server.sqlite").string();
  if (auto problem = configProblem(c); !problem.empty()) out.error = problem;
  return out;
}

}  // namespace server
