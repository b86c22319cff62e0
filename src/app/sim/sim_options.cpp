/*
 * Turns the words after "sim" into settings or a one-line error. The words are read once from left
 * to right into a result that starts from the defaults; a repeated option keeps its last value,
 * and the first bad word ends the reading. Whether a named machine exists is not looked up here.
 */
#include "app/sim/sim_options.h"

#include <charconv>
#include <limits>

#include "slot/pay_data.h"

namespace sim {

namespace {

// The most threads a run may ask for; more would only split the spins thinner.
constexpr int64_t kMaxThreads = 256;

// The whole text must be the number: "12x" fails because the parse stops at x, and so do an empty
// text, a leading space or plus, and a value too large for T. A minus passes only for a signed T.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
  auto [p, e] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && e == std::errc() && p == text.data() + text.size();
}

}  // namespace

const char* simUsage() {
  return "usage: slots sim [--machine NAME|all] [--spins N] [--from-spin K] [--seed S]\n"
         "                 [--bet-index I] [--lines L] [--threads T] [--json]\n";
}

ParsedSimOptions parseSimOptions(const std::vector<std::string>& args) {
  ParsedSimOptions out;
  SimOptions& o = out.options;
  const int64_t lastStep = static_cast<int64_t>(game::PayData::betline.size()) - 1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      o.json = true;
      continue;
    }
    if (a == "--help" || a == "-h") {
      o.help = true;
      continue;
    }
    const bool takesValue = a == "--machine" || a == "--spins" || a == "--from-spin" || a == "--seed" ||
                            a == "--bet-index" || a == "--lines" || a == "--threads";
    if (!takesValue) {
      out.error = "unknown option '" + a + "'";
      return out;
    }
    if (i + 1 >= args.size()) {
      out.error = a + " needs a value";
      return out;
    }
    // The next word is the value whatever it looks like, so "--spins --json" fails with '--json'
    // as a bad number.
    const std::string& v = args[++i];
    auto bad = [&](const std::string& what) {
      out.error = a + " takes " + what + ", not '" + v + "'";
      return out;
    };
    // Wide enough to check the range before narrowing: 4294967297 cast to 32 bits first would pass
    // as 1.
    int64_t n = 0;
    if (a == "--machine") {
      if (v.empty()) return bad("a machine's name or all");
      o.machine = v;
    } else if (a == "--seed") {
      if (!parseNumber(v, o.seed)) return bad("a whole number");
    } else if (a == "--spins") {
      if (!parseNumber(v, o.spins) || o.spins == 0) return bad("a whole number above 0");
    } else if (a == "--from-spin") {
      if (!parseNumber(v, n) || n < -1 || n > std::numeric_limits<int32_t>::max() - 1) return bad("a spin count of -1 or more");
      o.fromSpin = static_cast<int32_t>(n);
    } else if (a == "--bet-index") {
      if (!parseNumber(v, n) || n < 0 || n > lastStep)
        return bad("a step of the bet ladder, 0 to " + std::to_string(lastStep));
      o.betIndex = static_cast<int32_t>(n);
    } else if (a == "--lines") {
      if (!parseNumber(v, n) || n < 1 || n > game::PayData::lineCount)
        return bad("1 to " + std::to_string(game::PayData::lineCount) + " lines");
      o.lines = static_cast<int32_t>(n);
    } else if (a == "--threads") {
      if (!parseNumber(v, n) || n < 1 || n > kMaxThreads)
        return bad("1 to " + std::to_string(kMaxThreads) + " threads");
      o.threads = static_cast<int32_t>(n);
    }
  }
  return out;
}

}  // namespace sim
