#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "platform/storage/json.h"

namespace testing_support {

// What one run of the program, headless in this process, printed and returned.
struct ProgramRun {
  int code = 0;
  std::string out, err;

  // Every line of standard output that is JSON: the script's dumps, in order.
  std::vector<platform::Json> dumps() const {
    std::vector<platform::Json> all;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (auto j = platform::parseJson(line)) all.push_back(*j);
    return all;
  }
};

// Runs the program with `args` (its command line without the program's name) and `input` as
// standard input. Arguments it cannot parse fail the calling test.
inline ProgramRun runProgram(const std::vector<std::string>& args, const std::string& input = "") {
  auto parsed = app::parseOptions(args);
  EXPECT_EQ(parsed.error, "");
  std::istringstream in(input);
  std::ostringstream out, err;
  ProgramRun r;
  r.code = app::runGame(parsed.options, in, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace testing_support
