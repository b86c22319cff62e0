/*
 * Checks a seeded random generator: integer and float ranges, repeatable sequences, and scripted
 * values that replace draws. Each generator gets a fixed seed, so the sampling tests repeat the
 * same draws on every run. Scripted values form one queue shared by integer and float draws; while
 * it holds anything the engine and the range are bypassed, and afterwards normal drawing resumes.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <set>
#include <vector>

namespace platform {
namespace {

// The widest range tried has 38 values, about 526 samples each, so a value missing from the set
// points to a wrong range and not to chance.
constexpr int kSamples = 20000;

struct IntRangeCase {
  int a;
  int b;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the struct.
void PrintTo(const IntRangeCase& c, std::ostream* os) { *os << c.a << ".." << c.b; }

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, ExclusiveUpperEndIsNeverDrawnAndEveryOtherValueIs) {
  const auto [a, b] = GetParam();
  Random rng(7);
  std::set<int> seen;
  for (int i = 0; i < kSamples; ++i) {
    const int v = rng.range(a, b);
    ASSERT_GE(v, a);
    ASSERT_LT(v, b);
    seen.insert(v);
  }
  // With the bounds asserted above, b - a distinct values can only be the full set: -3..4 gives
  // the seven values -3 to 3.
  EXPECT_EQ(static_cast<int>(seen.size()), b - a);
}

TEST_P(RandomIntRange, InclusiveRangeReachesBothEnds) {
  const auto [a, b] = GetParam();
  Random rng(11);
  std::set<int> seen;
  for (int i = 0; i < kSamples; ++i) {
    const int v = rng.rangeInclusive(a, b);
    ASSERT_GE(v, a);
    ASSERT_LE(v, b);
    seen.insert(v);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), b - a + 1);
}

INSTANTIATE_TEST_SUITE_P(SmallRanges, RandomIntRange,
                         ::testing::Values(IntRangeCase{0, 2}, IntRangeCase{0, 5},
                                           IntRangeCase{-3, 4}, IntRangeCase{100, 137}));

TEST(Random, EmptyOrReversedRangesGiveTheLowerArgument) {
  Random rng(1);
  EXPECT_EQ(rng.range(5, 5), 5);
  EXPECT_EQ(rng.range(5, 3), 5);
  EXPECT_EQ(rng.rangeInclusive(5, 3), 5);
  EXPECT_EQ(rng.rangeInclusive(-4, -4), -4);
}

TEST(Random, FullIntRangeStaysInBoundsAndUsesBothHalves) {
  Random rng(3);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 1000; ++i) {
    // This range holds 2^32 values, a count that wraps to 0 in 32 bits.
    const int v = rng.rangeInclusive(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
    const int w = rng.range(INT_MIN, INT_MAX);
    ASSERT_LT(w, INT_MAX);
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

TEST(Random, SameSeedGivesSameSequenceAndReseedingRestartsIt) {
  auto draw = [](Random& rng) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(rng.range(0, 1000));
      out.push_back(rng.value());
      out.push_back(rng.range(-2.0f, 2.0f));
    }
    return out;
  };
  Random first(42);
  Random second(42);
  const auto sequence = draw(first);
  EXPECT_EQ(draw(second), sequence);
  first.seed(42);
  EXPECT_EQ(draw(first), sequence);
  Random other(43);
  EXPECT_NE(draw(other), sequence);
}

TEST(Random, ScriptedValuesComeFirstInOrderThenTheEngineResumesWhereItWas) {
  Random plain(9);
  Random scripted(9);
  scripted.script({3, 0.25, 7.0, -1.5});
  EXPECT_EQ(scripted.scriptedLeft(), 4u);
  EXPECT_EQ(scripted.range(0, 10), 3);
  EXPECT_FLOAT_EQ(scripted.value(), 0.25f);
  EXPECT_EQ(scripted.rangeInclusive(0, 1), 7);  // a script may force any outcome
  EXPECT_FLOAT_EQ(scripted.range(0.0f, 1.0f), -1.5f);
  EXPECT_EQ(scripted.scriptedLeft(), 0u);
  // plain has drawn nothing so far, so equal values show that the four scripted draws did not
  // advance the engine.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(scripted.range(0, 1000000), plain.range(0, 1000000));
}

TEST(Random, ScriptedIntegerDrawsRoundToNearest) {
  Random rng(1);
  rng.script({2.9999, -2.6, 4.4});
  // Truncation would give 2 and -2 for the first two.
  EXPECT_EQ(rng.range(0, 10), 3);
  EXPECT_EQ(rng.range(-10, 10), -3);
  EXPECT_EQ(rng.rangeInclusive(0, 10), 4);
}

TEST(Random, ScriptedValueIsUsedEvenForAnEmptyRange) {
  Random rng(1);
  rng.script({8});
  // The script has to be consulted before the empty-range rule, which would give 2.
  EXPECT_EQ(rng.range(2, 2), 8);
  EXPECT_EQ(rng.scriptedLeft(), 0u);
}

TEST(Random, NewScriptReplacesTheRestOfTheOld) {
  Random rng(1);
  rng.script({1, 2, 3});
  EXPECT_EQ(rng.range(0, 10), 1);
  rng.script({9});
  EXPECT_EQ(rng.scriptedLeft(), 1u);
  EXPECT_EQ(rng.range(0, 10), 9);
}

TEST(Random, UnitMappingReachesBothEndsExactly) {
  struct Case {
    std::uint32_t bits;
    float expected;
  };
  // The table implies 16777216 steps, or 2^24; a float holds each such fraction exactly, so the
  // test can demand exact equality. Larger inputs are clamped to 1.
  const Case cases[] = {
      {0, 0.0f},
      {Random::kUnitSteps / 2, 0.5f},
      {1, 1.0f / 16777216.0f},
      {Random::kUnitSteps - 1, 16777215.0f / 16777216.0f},
      {Random::kUnitSteps, 1.0f},
      {Random::kUnitSteps + 5, 1.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(Random::unitFromBits(c.bits), c.expected) << c.bits;
  EXPECT_LT(Random::unitFromBits(Random::kUnitSteps - 1), 1.0f);
}

TEST(Random, UnitAndFloatRangesStayInsideTheirEnds) {
  Random rng(5);
  float low = 1.0f;
  float high = 0.0f;
  for (int i = 0; i < kSamples; ++i) {
    const float v = rng.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
    // Reversed float ends are accepted as the same interval, unlike reversed integer ends, which
    // give the first argument.
    const float r = rng.range(3.0f, -2.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 3.0f);
  }
  EXPECT_LT(low, 0.01f);
  EXPECT_GT(high, 0.99f);
}

}  // namespace
}  // namespace platform
