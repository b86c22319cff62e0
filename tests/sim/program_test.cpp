// The real program's `slots sim`: what it prints is what the simulator's library computes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/sim/sim_command.h"
#include "platform/storage/json.h"
#include "support/temp_dir.h"

namespace {

// The code stays -1 unless the program ended by itself, so a crash can't pass for an exit code.
struct ProgramOutput {
  int code = -1;
  std::string out, err;
};

// Goes through the shell, which splits `args` at spaces, so a value holding spaces would need its
// own quotes. Both outputs go to files that are read back before `dir` goes out of scope.
ProgramOutput runProgram(const std::string& args) {
  TempDir dir;
  const std::string out = (dir.path() / "out").string(), err = (dir.path() / "err").string();
  const std::string command = std::string(SLOTS_PROGRAM) + " sim " + args + " >" + out + " 2>" + err;
  ProgramOutput r;
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code; WEXITSTATUS means something only when
  // WIFEXITED holds.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto read = [](const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  r.out = read(out);
  r.err = read(err);
  return r;
}

TEST(SimProgram, PrintsTheFiguresOfTheLibraryAndRefusesABadLine) {
  const std::string args = "--machine Game3 --spins 4000 --from-spin 101 --seed 9 --threads 2 --json";
  const ProgramOutput program = runProgram(args);
  ASSERT_EQ(program.code, 0) << program.err;
  EXPECT_EQ(program.err, "") << "no progress bar when stderr is not a terminal";
  std::ostringstream out, err;
  // These arguments must stay the same as `args` above, or the two results differ for no fault of
  // the program.
  ASSERT_EQ(sim::runSimCommand({"--machine", "Game3", "--spins", "4000", "--from-spin", "101", "--seed", "9",
                                "--threads", "2", "--json"},
                               out, err, SLOTS_SOURCE_DIR "/assets"),
            0);
  // Compared as parsed values, so spacing doesn't matter. Both must have parsed before they are
  // dereferenced.
  const auto printed = platform::parseJson(program.out);
  const auto computed = platform::parseJson(out.str());
  ASSERT_TRUE(printed && computed);
  EXPECT_EQ(*printed, *computed);
  // Guards against the two agreeing on a wrong or empty result.
  EXPECT_EQ((*printed)[0]["paidSpins"], 4000);

  const ProgramOutput bad = runProgram("--spins none");
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "slots sim: --spins takes a whole number above 0, not 'none'\n");
}

}  // namespace
