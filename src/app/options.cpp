/*
 * Reads the arguments from left to right into an Options value and stops at the first one it
 * cannot accept, returning the error beside whatever was already set. An option that takes a value
 * consumes the next argument whatever it looks like, and address, seed and size must also pass a
 * check. Pairs that exclude each other are compared only after the loop, so their order on the
 * command line does not matter.
 */
#include "app/options.h"

#include <charconv>

namespace app {

namespace {

// Both numbers must fill their side of the 'x' exactly: "1280x720" passes, while "1280x720p" and
// "1280 x720" leave a character unread and fail. The numbers go straight into w and h before the
// range test, so they may have changed even when the result is false.
bool parseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [p1, e1] = std::from_chars(begin, begin + x, w);
  auto [p2, e2] = std::from_chars(begin + x + 1, end, h);
  return e1 == std::errc() && e2 == std::errc() && p1 == begin + x && p2 == end && w >= 320 &&
         h >= 200 && w <= 16384 && h <= 16384;
}

// For an unsigned type from_chars takes neither a sign nor leading space, so "-1" fails at once,
// "12a" stops before the end, and a number beyond 64 bits comes back as an error.
bool parseSeed(const std::string& text, uint64_t& seed) {
  auto [p, e] = std::from_chars(text.data(), text.data() + text.size(), seed);
  return e == std::errc() && p == text.data() + text.size() && !text.empty();
}

// The server's base address, ending in "/" as every request URL is the base plus a file name.
bool parseServerBase(std::string& url) {
  const bool http = url.starts_with("http://") && url.size() > 7;
  const bool https = url.starts_with("https://") && url.size() > 8;
  if (!http && !https) return false;
  if (!url.ends_with('/')) url += '/';
  return true;
}

}  // namespace

const char* usage() {
  return "usage: slots [--data-dir DIR] [--seed N] [--server URL | --offline] [--size WxH]\n"
         "             [--fullscreen] [--headless] [--script FILE | --do \"CMD; CMD; ...\"]\n"
         "             [--scene NAME] [--no-ads] [--renderer NAME] [--stats] [--version]\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions out;
  Options& o = out.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop's own step then passes it: after "--seed 7" the next
    // turn starts behind the 7. The reference a still names the option, which the error texts rely
    // on.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        out.error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir" || a == "--server" || a == "--script" || a == "--do" ||
               a == "--scene" || a == "--seed" || a == "--size" || a == "--renderer") {
      if (!value(v)) return out;
      if (a == "--data-dir") o.dataDir = v;
      if (a == "--server") {
        if (!parseServerBase(v)) {
          out.error = "--server takes an http:// or https:// address, not '" + v + "'";
          return out;
        }
        o.server = v;
      }
      if (a == "--script") o.scriptFile = v;
      if (a == "--do") o.doCommands = v;
      if (a == "--scene") o.scene = v;
      if (a == "--renderer") o.renderer = v;
      if (a == "--seed") {
        uint64_t seed = 0;
        if (!parseSeed(v, seed)) {
          out.error = "--seed takes a whole number, not '" + v + "'";
          return out;
        }
        o.seed = seed;
      }
      if (a == "--size" && !parseSize(v, o.width, o.height)) {
        out.error = "--size takes WIDTHxHEIGHT (at least 320x200), not '" + v + "'";
        return out;
      }
    } else {
      out.error = "unknown option '" + a + "'";
      return out;
    }
  }
  // A later clash overwrites the message of an earlier one, so a single error is reported.
  if (o.server && o.offline) out.error = "--server and --offline exclude each other";
  if (o.scriptFile && o.doCommands) out.error = "--script and --do exclude each other";
  // Off screen there is one renderer, SDL's software one.
  if (o.renderer && o.headless) out.error = "--renderer and --headless exclude each other";
  return out;
}

}  // namespace app
