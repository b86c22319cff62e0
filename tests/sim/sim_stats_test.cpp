/*
 * Checks the running statistics against results small enough to work out by hand. `of` feeds a
 * series to Moments one value at a time, and the same eight numbers then serve for the plain
 * figures, for merged parts and for the confidence interval. Quantiles are taken from the raw
 * values instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/sim/sim_stats.h"

namespace {

using sim::Moments;

Moments of(const std::vector<double>& xs) {
  Moments m;
  for (double x : xs) m.add(x);
  return m;
}

// 2, 4, 4, 4, 5, 5, 7, 9: mean 5, sample variance 32 / 7.
const std::vector<double> kSeries{2, 4, 4, 4, 5, 5, 7, 9};

TEST(Moments, MeanSpreadAndLargestOfAKnownSeries) {
  const Moments m = of(kSeries);
  EXPECT_EQ(m.count(), 8u);
  EXPECT_DOUBLE_EQ(m.mean(), 5);
  // The squared distances from 5 add up to 9 + 1 + 1 + 1 + 0 + 0 + 4 + 16 = 32, divided by one
  // less than the count.
  EXPECT_DOUBLE_EQ(m.sd(), std::sqrt(32.0 / 7));
  EXPECT_EQ(m.max(), 9);
  // Too few values for a spread.
  EXPECT_EQ(of({}).sd(), 0);
  EXPECT_EQ(of({3}).sd(), 0);
  // With only negative values, a maximum that started from 0 would be wrong.
  EXPECT_EQ(of({-3, -1}).max(), -1);
}

TEST(Moments, PartsMergedInAnyCutGiveTheWholeSeries) {
  const Moments whole = of(kSeries);
  // The cuts at 0 and 8 leave one side empty, so merging into and from an empty part is covered
  // too.
  for (size_t cut = 0; cut <= kSeries.size(); ++cut) {
    SCOPED_TRACE(cut);
    Moments a = of({kSeries.begin(), kSeries.begin() + static_cast<std::ptrdiff_t>(cut)});
    a.merge(of({kSeries.begin() + static_cast<std::ptrdiff_t>(cut), kSeries.end()}));
    EXPECT_EQ(a.count(), whole.count());
    EXPECT_NEAR(a.mean(), whole.mean(), 1e-12);
    EXPECT_NEAR(a.sd(), whole.sd(), 1e-12);
    EXPECT_EQ(a.max(), whole.max());
  }
}

TEST(Moments, StaysExactOverManyValuesFarFromZero) {
  // A sum of squares would lose the spread of values a billion away from zero.
  Moments m;
  // The squares are near 1e18, where neighbouring doubles are 128 apart, so a spread of 1 would
  // vanish in the rounding.
  for (int i = 0; i < 1000000; ++i) m.add(1e9 + (i % 2 == 0 ? 1 : -1));
  EXPECT_NEAR(m.mean(), 1e9, 1e-6);
  EXPECT_NEAR(m.sd(), 1.0, 1e-6);
}

TEST(Interval95, IsTheMeanPlusMinus196StandardErrors) {
  const Moments m = of(kSeries);
  // About 1.96 x 2.138 / 2.828 = 1.48, so the interval runs from roughly 3.52 to 6.48.
  const double half = 1.959963984540054 * std::sqrt(32.0 / 7) / std::sqrt(8.0);
  const sim::Interval ci = sim::interval95(m);
  EXPECT_NEAR(ci.low, 5 - half, 1e-12);
  EXPECT_NEAR(ci.high, 5 + half, 1e-12);
  // Without values the interval is 0 to 0, not the result of a division by zero.
  const sim::Interval none = sim::interval95(Moments{});
  EXPECT_EQ(none.low, 0);
  EXPECT_EQ(none.high, 0);
}

struct QuantileCase {
  std::vector<double> values;
  double q;
  double expected;
};

TEST(Quantile, NearestRankOfUnsortedSeries) {
  const std::vector<double> ten{10, 1, 9, 2, 8, 3, 7, 4, 6, 5};
  // The rank is q times the count, rounded up: 0.11 x 10 = 1.1 gives the 2nd value. A q of 0 still
  // takes the 1st, and an empty series gives 0.
  const std::vector<QuantileCase> cases{
      {ten, 0.5, 5},       // the 5th smallest of 10
      {ten, 0.1, 1},       // the 1st
      {ten, 0.11, 2},      // a share just past a rank takes the next value
      {ten, 1.0, 10},
      {ten, 0.0, 1},
      {{7, 3, 5}, 0.5, 5},  // odd count: the middle one
      {{42}, 0.1, 42},
      {{}, 0.5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values.size() << " values, q " << c.q);
    EXPECT_EQ(sim::quantile(c.values, c.q), c.expected);
  }
}

}  // namespace
