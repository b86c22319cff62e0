/*
 * Pins down the arithmetic behind the frame timing report, first for a bare series of samples
 * through spreadOf, then for FrameStats, which sorts frames into drawn and skipped as they are
 * added. The first frame is recorded on its own and stays out of the spreads and the slow-frame
 * count, so its one-off cost does not distort them. The last tests read the same figures back as
 * report text.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "platform/time/frame_stats.h"

namespace platform {
namespace {

std::vector<float> oneTo(int n) {
  std::vector<float> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 1.f);
  return v;
}

TEST(Spread, GivesTheMedianTheNinetyFifthPercentileAndTheWorstOfASeries) {
  struct Case {
    const char* name;
    std::vector<float> samples;
    double median, p95, worst;
  };
  // The 95th percentile is a real sample, taken at rank 0.95 x count rounded up: 3 samples give
  // 2.85, so the 3rd, and 20 give exactly the 19th. That is why a single spike of 70 among 20
  // frames shows up in worst but leaves p95 at 2.
  const Case cases[] = {
      {"none", {}, 0, 0, 0},
      {"one", {4}, 4, 4, 4},
      {"odd count, unsorted", {3, 1, 2}, 2, 3, 3},
      {"even count: the mean of the middle two", {4, 1, 3, 2}, 2.5, 4, 4},
      {"twenty: the 19th is the first that 95 % do not exceed", oneTo(20), 10.5, 19, 20},
      {"one hundred", oneTo(100), 50.5, 95, 100},
      {"one spike among steady frames", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 70}, 2, 2, 70},
  };
  for (const auto& c : cases) {
    const Spread s = spreadOf(c.samples);
    EXPECT_EQ(s.count, c.samples.size()) << c.name;
    EXPECT_DOUBLE_EQ(s.median, c.median) << c.name;
    EXPECT_DOUBLE_EQ(s.p95, c.p95) << c.name;
    EXPECT_DOUBLE_EQ(s.worst, c.worst) << c.name;
  }
}

TEST(FrameStats, CountsFramesDrawnAndSkippedAndKeepsTheFirstApart) {
  FrameStats stats;
  stats.add(5, 300, true);  // the first frame makes its textures
  stats.add(1, 2, false);
  stats.add(2, 8, true);
  stats.add(3, 4, true);
  stats.add(1, 6, false);
  EXPECT_EQ(stats.frames(), 5u);
  EXPECT_EQ(stats.drawn(), 3u);
  EXPECT_EQ(stats.skipped(), 2u);
  EXPECT_DOUBLE_EQ(stats.firstSimulationMs(), 5);
  EXPECT_DOUBLE_EQ(stats.firstDrawMs(), 300);
  ASSERT_TRUE(stats.firstShownMs());
  // The first frame is in none of the spreads.
  EXPECT_EQ(stats.simulation().count, 4u);
  // The worst of 1, 2, 3 and 1; the first frame's 5 would win if it were included.
  EXPECT_DOUBLE_EQ(stats.simulation().worst, 3);
  EXPECT_EQ(stats.drawing().count, 2u);
  // Drawn frames after the first took 8 and 4, so the median is their mean, 6; the skipped ones
  // took 2 and 6, giving 4.
  EXPECT_DOUBLE_EQ(stats.drawing().median, 6);
  EXPECT_DOUBLE_EQ(stats.drawing().worst, 8);
  EXPECT_EQ(stats.skipping().count, 2u);
  EXPECT_DOUBLE_EQ(stats.skipping().median, 4);
}

TEST(FrameStats, AFrameOverTheBudgetIsCountedBySimulationAndPictureTogether) {
  FrameStats stats;
  stats.add(40, 400, true);  // the first, never counted as slow
  stats.add(10, 7, true);    // 17 ms in all
  stats.add(15, 0.5, false);
  stats.add(1, 15.5, true);  // exactly 16.5
  stats.add(8, 8, true);     // exactly at the budget
  // Only the sums 17 and 16.5 count. The comparison is strict, so 8 + 8 = 16 is still within the
  // budget, and neither part alone has to exceed it.
  EXPECT_EQ(stats.slowerThan(FrameStats::kFrameBudgetMs), 2u);
  EXPECT_EQ(stats.slowerThan(100), 0u);
}

TEST(FrameStats, TheFirstShownTimeWaitsForAFrameThatWasDrawn) {
  FrameStats stats(FrameStats::Clock::now());
  EXPECT_FALSE(stats.firstShownMs());
  stats.add(1, 1, false);
  EXPECT_FALSE(stats.firstShownMs());
  stats.add(1, 1, true);
  ASSERT_TRUE(stats.firstShownMs());
  EXPECT_GE(*stats.firstShownMs(), 0);
}

TEST(FrameStats, TheReportNamesTheRendererAndGivesEveryFigure) {
  FrameStats stats;
  stats.add(1, 50, true);
  stats.add(0.25, 2, true);
  stats.add(0.5, 0.125, false);
  stats.add(0.75, 20, true);
  std::ostringstream out;
  stats.report(out, "renderer: software (no GPU device)");
  const std::string text = out.str();
  // The first shown time comes from the real clock, so the text is matched only up to that figure.
  // The one frame over 16 ms is 0.75 + 20; the first, at 51, is left out.
  for (const char* expected :
       {"renderer: software (no GPU device)", "frames       4: 3 drawn, 1 skipped as unchanged",
        "first frame  simulation 1.000 ms, drawing 50.000 ms, first shown",
        "simulation   median 0.500 ms, p95 0.750 ms, worst 0.750 ms (3 frames after the first)",
        "drawing      median 11.000 ms, p95 20.000 ms, worst 20.000 ms (2 frames drawn after the first)",
        "skipping     median 0.125 ms, p95 0.125 ms, worst 0.125 ms (1 frames skipped)",
        "over 16 ms   1 frames after the first"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;
}

TEST(FrameStats, AReportOfNoFramesSaysSoWithoutFigures) {
  std::ostringstream out;
  FrameStats().report(out, "renderer: software");
  EXPECT_NE(out.str().find("frames       0: 0 drawn, 0 skipped"), std::string::npos) << out.str();
  // With no frames there is no first frame to describe, so its line must be absent.
  EXPECT_EQ(out.str().find("first frame"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace platform
