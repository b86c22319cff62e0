/*
 * Checks the option parser alone, then the whole command run inside the test process. `simulate`
 * hands the command string streams for its output and errors and returns both texts with the exit
 * code. A refused line must give code 2, one error line and no output, while a good run must give
 * code 0 and the figures of the machines asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_command.h"
#include "app/sim/sim_options.h"

namespace {

struct SimRunOutput {
  int code;
  std::string out, err;
};

// The assets path comes from the source tree, so the tests don't depend on the directory they are
// started in.
SimRunOutput simulate(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = sim::runSimCommand(args, out, err, SLOTS_SOURCE_DIR "/assets");
  return {code, out.str(), err.str()};
}

TEST(SimOptions, EveryOptionIsRead) {
  // Several values sit at the edge of their range: bet index 10 is the last step, 1 the fewest
  // lines and -1 the lowest spin count. That -1 must also be read as a value although it begins
  // with a dash.
  const auto parsed = sim::parseSimOptions({"--machine", "Game2", "--spins", "5000", "--from-spin", "-1", "--seed",
                                            "18446744073709551615", "--bet-index", "10", "--lines", "1",
                                            "--threads", "8", "--json"});
  ASSERT_EQ(parsed.error, "");
  const sim::SimOptions& o = parsed.options;
  EXPECT_EQ(o.machine, "Game2");
  EXPECT_EQ(o.spins, 5000u);
  EXPECT_EQ(o.fromSpin, -1);
  // This is 2^64 - 1, the largest 64-bit seed; reading it through a signed integer or a double
  // would change it.
  EXPECT_EQ(o.seed, 18446744073709551615u);
  EXPECT_EQ(o.betIndex, 10);
  EXPECT_EQ(o.lines, 1);
  EXPECT_EQ(o.threads, 8);
  EXPECT_TRUE(o.json);
  // Unset, the stake is the machine's starting bet on nine lines.
  const sim::SimOptions d = sim::parseSimOptions({}).options;
  EXPECT_EQ(d.machine, "all");
  // Left empty rather than 0, because 0 is itself a valid step of the bet ladder.
  EXPECT_FALSE(d.betIndex.has_value());
  EXPECT_EQ(d.lines, 9);
  EXPECT_EQ(d.threads, 1);
}

// `says` is looked for anywhere in the error text, so it leaves out the program's prefix.
struct BadLine {
  std::vector<std::string> args;
  std::string says;
};

// Limits are tried just outside their range, such as 0 and 10 for 1 to 9 lines. "12abc" shows that
// a number followed by other text is refused, not cut down to 12.
TEST(SimCommand, ABadCommandLineIsOneClearLineAndExitCodeTwo) {
  const std::vector<BadLine> cases{
      {{"--spins", "0"}, "--spins takes a whole number above 0, not '0'"},
      {{"--spins", "12abc"}, "--spins takes a whole number above 0, not '12abc'"},
      {{"--spins", "-5"}, "--spins takes a whole number above 0, not '-5'"},
      {{"--spins"}, "--spins needs a value"},
      {{"--seed", "x"}, "--seed takes a whole number, not 'x'"},
      {{"--from-spin", "-2"}, "--from-spin takes a spin count of -1 or more, not '-2'"},
      {{"--bet-index", "11"}, "--bet-index takes a step of the bet ladder, 0 to 10, not '11'"},
      {{"--lines", "0"}, "--lines takes 1 to 9 lines, not '0'"},
      {{"--lines", "10"}, "--lines takes 1 to 9 lines, not '10'"},
      {{"--threads", "0"}, "--threads takes 1 to 256 threads, not '0'"},
      {{"--threads", "257"}, "--threads takes 1 to 256 threads, not '257'"},
      {{"--fast"}, "unknown option '--fast'"},
      {{"--machine", "Game9"}, "--machine takes all or one of Game, Game2, Game3"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.args.front());
    const SimRunOutput r = simulate(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    // Exactly one newline means that no usage text follows the message.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.err.starts_with("slots sim: ")) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(SimCommand, PrintsEachMachineItIsAskedFor) {
  const SimRunOutput one = simulate({"--machine", "Game3", "--spins", "300"});
  ASSERT_EQ(one.code, 0) << one.err;
  EXPECT_NE(one.out.find("Ocean Riches (Game3): 300 paid spins"), std::string::npos) << one.out;
  EXPECT_NE(one.out.find("chests"), std::string::npos);
  EXPECT_NE(one.out.find("jackpot"), std::string::npos) << "the figures say what they leave out";
  // The parentheses matter: a search for plain "Game" would also find "Game3".
  EXPECT_EQ(one.out.find("(Game)"), std::string::npos);
  // Every machine file is a machine of "all".
  const SimRunOutput all = simulate({"--spins", "100", "--json"});
  ASSERT_EQ(all.code, 0) << all.err;
  // The closing quote in the searched text keeps "Game" from matching "Game2" or "Game3".
  for (const std::string scene : {"Game", "Game2", "Game3"})
    EXPECT_NE(all.out.find("\"machine\":\"" + scene + "\""), std::string::npos) << scene;
}

}  // namespace
