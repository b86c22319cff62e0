/*
 * Checks the frame report of --stats and the skipping of unchanged frames, then how a renderer is
 * chosen. The tests read the counts from the report on standard error and compare them with the
 * simulated time the script waits, at 60 frames a second. One test compares screenshots taken with
 * and without --stats, to show that skipping does not alter the picture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The frame counts a --stats run printed.
struct Frames {
  // Stays -1 when the report is missing, which no expected count matches.
  int all = -1, drawn = -1, skipped = -1;
};

Frames framesIn(const std::string& err) {
  std::smatch m;
  Frames f;
  if (std::regex_search(err, m, std::regex(R"(frames +(\d+): (\d+) drawn, (\d+) skipped as unchanged)")))
    f = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
  return f;
}

// A file that cannot be opened gives an empty string.
std::string bytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StatsRun : public ::testing::Test {
 public:
  TempDir data;

  // The common options go in front of the test's own, and every run in a test shares the data
  // folder.
  testing_support::ProgramRun run(std::vector<std::string> args) {
    args.insert(args.begin(),
                {"--headless", "--offline", "--no-ads", "--seed", "7", "--data-dir", data.path().string()});
    return testing_support::runProgram(args);
  }
};

TEST_F(StatsRun, ReportsOnStderrEveryFrameTheScriptRan) {
  auto r = run({"--stats", "--do", "wait 1; dump; wait 0.5"});
  ASSERT_EQ(r.code, 0) << r.err;
  const Frames f = framesIn(r.err);
  // The waits add up to 1.5 s, which makes 90 frames; the dump adds none.
  EXPECT_EQ(f.all, 90) << r.err;
  // Each frame is either drawn or skipped, so the two counts must add up to the total.
  EXPECT_EQ(f.drawn + f.skipped, 90) << r.err;
  EXPECT_GE(f.drawn, 1) << r.err;
  for (const char* line : {"renderer: software (headless, off screen)", "first frame  simulation", "simulation   median",
                           "drawing      median", "skipping     median", "over 16 ms"})
    EXPECT_NE(r.err.find(line), std::string::npos) << line << " in\n" << r.err;
  // Standard output stays the script's: one dump, nothing else.
  EXPECT_EQ(r.dumps().size(), 1u);
  EXPECT_EQ(r.out.find("frame"), std::string::npos) << r.out;
}

TEST_F(StatsRun, AnIdleMachineIsDrawnOnceAndASpinningOneEveryFrame) {
  auto idle = run({"--scene", "Game", "--stats", "--do", "wait 3"});
  ASSERT_EQ(idle.code, 0) << idle.err;
  const Frames still = framesIn(idle.err);
  EXPECT_EQ(still.all, 180) << idle.err;
  // A few drawn frames are tolerated out of the 180, while redrawing a still picture would go far
  // over.
  EXPECT_LE(still.drawn, 3) << idle.err;

  auto spin = run({"--scene", "Game", "--stats", "--do", "wait 0.5; click SpinButton; wait 1"});
  ASSERT_EQ(spin.code, 0) << spin.err;
  const Frames rolling = framesIn(spin.err);
  EXPECT_EQ(rolling.all, 90) << spin.err;
  // The second after the click has 60 frames, so 55 leaves a little slack, and the 30 idle frames
  // before it could not make up for reels that stand still.
  EXPECT_GE(rolling.drawn, 55) << "the reels move every frame\n" << spin.err;
}

TEST_F(StatsRun, AScreenshotAfterSkippedFramesShowsWhatADrawnOneWould) {
  // With --stats the last frame drawn stands for the skipped ones; without, the shot draws.
  const std::string skipped = (data.path() / "skipped.png").string();
  const std::string drawn = (data.path() / "drawn.png").string();
  // Six seconds let the reels stop, so the run with --stats has skipped frames behind it when the
  // shot is taken.
  const std::string script = "wait 0.5; click SpinButton; wait 6; shot ";
  auto r = run({"--scene", "Game", "--stats", "--do", script + skipped});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_GT(framesIn(r.err).skipped, 60) << "the reels stopped and the frame stood still\n" << r.err;
  // A folder of its own, since the first run has saved its spin; both runs then start from the
  // same state and seed.
  TempDir other;
  auto again = testing_support::runProgram({"--headless", "--offline", "--no-ads", "--seed", "7", "--data-dir",
                                            other.path().string(), "--scene", "Game", "--do", script + drawn});
  ASSERT_EQ(again.code, 0) << again.err;
  const std::string a = bytesOf(skipped), b = bytesOf(drawn);
  // Without this, two missing files would compare as equal.
  ASSERT_FALSE(a.empty());
  // Compared as a bool so that a failure does not print the raw image bytes.
  EXPECT_TRUE(a == b) << "the two screenshots differ";
}

TEST(RendererOption, AnUnknownRendererIsRefusedWithTheChoicesBeforeAnythingStarts) {
  TempDir data;
  // Runs without --headless, where the renderer is fixed to the software one.
  auto r = testing_support::runProgram({"--offline", "--data-dir", data.path().string(), "--renderer", "glide"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("slots: no renderer 'glide'; this machine offers "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("software"), std::string::npos) << r.err;
  // A started game would have left something in its data folder.
  EXPECT_TRUE(std::filesystem::is_empty(data.path())) << "the game did not start";
}

TEST(RendererOption, OffScreenTheChoiceIsSdlsSoftwareRenderer) {
  app::Options o;
  o.headless = true;
  EXPECT_EQ(app::rendererLine(o), "renderer: software (headless, off screen)");
}

}  // namespace
