#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "platform/json.h"

namespace testing_support {

// One run of the program headless in this process: its exit code, what it printed, and the
// lines of its output that are JSON (the dumps), in order.
struct HeadlessRun {
  int code = 0;
  std::string out, err;
  std::vector<platform::Json> dumps;
};

// Runs the program with `args` (which say --headless, --data-dir and the rest), reading
// `input` as its standard input.
inline HeadlessRun runHeadless(const std::vector<std::string>& args, const std::string& input = "") {
  const auto parsed = app::parseOptions(args);
  HeadlessRun r;
  if (!parsed.error.empty()) {
    r.code = -1;
    r.err = parsed.error;
    return r;
  }
  std::istringstream in(input);
  std::ostringstream out, err;
  r.code = app::runGame(parsed.options, in, out, err);
  r.out = out.str();
  r.err = err.str();
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (auto j = platform::parseJson(line)) r.dumps.push_back(*j);
  return r;
}

}  // namespace testing_support
