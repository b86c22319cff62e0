/*
 * Checks how drawWheelSector picks a sector, by statistics over seeded draws and by scripted draws
 * through the bands, the redraws and the fallback. A second number v sets the bound: up to 0.05 a
 * sector is kept whatever its prize, up to 0.25 the prize must not pass 1,000,000, and above that
 * not 500,000. A sector over the bound is drawn again, and if no sector meets it the lowest prize
 * is taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "features/wheel_controller.h"
#include "platform/random.h"

using game::drawWheelSector;
using game::WheelReward;

namespace {

std::vector<WheelReward> wheelOf(const std::vector<int32_t>& rewards) {
  std::vector<WheelReward> w;
  for (int32_t r : rewards) w.push_back({std::to_string(r), r});
  return w;
}

struct DrawCase {
  const char* what;
  std::vector<int32_t> rewards;
  std::vector<double> probability;  // per sector
};

// Counted over many seeded draws, each sector comes up as often as the design's weights say.
// The tolerance is five standard errors; the test also checks that a uniform draw would miss.
TEST(WheelDraw, SectorsComeUpWithTheirWeights) {
  // One share per band: 5 % over all eight sectors, 20 % over the five up to 1,000,000 and 75 %
  // over the four up to 500,000. Four small, one million and three large weights add up to 1.
  const double small = 0.05 / 8 + 0.20 / 5 + 0.75 / 4;  // 0.234
  const double million = 0.05 / 8 + 0.20 / 5;          // 0.046
  const double large = 0.05 / 8;                        // 0.006
  const std::vector<DrawCase> cases{
      {"four small, one of exactly 1,000,000, three larger",
       {100000, 2000000, 500000, 1000000, 250000, 5000000, 400000, 3000000},
       {small, large, small, million, small, large, small, large}},
      {"the bounds: 500,000 is small, 500,001 and 1,000,001 are not",
       {500000, 500001, 1000001, 100},
       {0.05 / 4 + 0.20 / 3 + 0.75 / 2, 0.05 / 4 + 0.20 / 3, 0.05 / 4, 0.05 / 4 + 0.20 / 3 + 0.75 / 2}},
  };
  constexpr int kDraws = 200000;
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto wheel = wheelOf(c.rewards);
    platform::Random random(12345);
    std::vector<int> counts(wheel.size());
    for (int k = 0; k < kDraws; ++k) ++counts[static_cast<size_t>(drawWheelSector(wheel, random))];
    const double uniform = 1.0 / static_cast<double>(wheel.size());
    bool uniformWouldPass = true;
    for (size_t s = 0; s < wheel.size(); ++s) {
      const double p = c.probability[s];
      // For p = 0.234 this is about 0.0047, while the uniform 0.125 lies 0.109 away.
      const double tolerance = 5 * std::sqrt(p * (1 - p) / kDraws);
      EXPECT_NEAR(static_cast<double>(counts[s]) / kDraws, p, tolerance) << "sector " << s;
      // One sector out of reach is enough, as a uniform draw would then fail the check above.
      if (std::abs(uniform - p) > tolerance) uniformWouldPass = false;
    }
    EXPECT_FALSE(uniformWouldPass);
  }
}

struct ScriptedCase {
  const char* what;
  std::vector<int32_t> rewards;
  std::vector<double> draws;  // first sector, v, then any redraws
  int32_t sector;
};

TEST(WheelDraw, BranchesRedrawsAndTheFallback) {
  const std::vector<ScriptedCase> cases{
      {"the first 5 % keep any sector", {100, 5000000}, {1, 0.05}, 1},
      {"up to 25 % a large prize is drawn again", {100, 5000000, 1000000}, {1, 0.25, 1, 2}, 2},
      {"above 25 % a middle prize is drawn again", {100, 5000000, 1000000}, {2, 0.2501, 1, 2, 0}, 0},
      {"only large prizes past 500,000: the lowest", {600000, 2000000, 800000}, {1, 0.9}, 0},
      {"only prizes past 1,000,000: the lowest", {3000000, 2000000, 1500000, 4000000}, {0, 0.2}, 2},
      {"the fallback takes the first of equal lowest", {900000, 700000, 700000}, {0, 0.6}, 1},
  };
  platform::Random random(1);
  for (const ScriptedCase& c : cases) {
    SCOPED_TRACE(c.what);
    random.script(c.draws);
    EXPECT_EQ(drawWheelSector(wheelOf(c.rewards), random), c.sector);
    // An empty script shows that the listed redraws were used, and the cases share one generator,
    // so leftovers would reach the next.
    EXPECT_EQ(random.scriptedLeft(), 0u);
  }
  // An empty wheel gives -1, which is no valid index.
  EXPECT_EQ(drawWheelSector({}, random), -1);
}

}  // namespace
