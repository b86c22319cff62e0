#include <gtest/gtest.h>

#include <vector>

#include "evaluation/line_rules.h"

using game::evaluateLineExpanding;
using game::evaluateLineNormal;
using game::LineCells;

namespace {

// Symbols of a small machine: A and B normal, S scatter, W wild, M a mystery symbol.
constexpr int A = 0, B = 1, S = 2, W = 3, M = 4;
const std::vector<std::vector<int>> kPays{
    {0, 0, 5, 20, 100},  // A
    {0, 0, 4, 10, 50},   // B
    {0, 2, 0, 0, 500},   // S: pays for two, and for five
    {0, 10, 50, 200, 1000},  // W
    {0, 3, 6, 30, 150},  // M
};

struct NormalCase {
  LineCells cells;
  int symbol;
  int count;
  int multiplier;
  bool fiveWilds;
};

TEST(LineRules, NormalModeRunsFromTheFirstReel) {
  const std::vector<NormalCase> cases{
      {{W, W, A, A, B}, A, 4, 20, false},
      {{W, W, W, A, A}, A, 5, 100, false},
      {{W, W, W, W, W}, W, 5, 1000, true},
      {{A, A, S, A, A}, A, 2, 0, false},
      {{A, W, A, A, S}, A, 4, 20, false},
      {{W, W, S, A, A}, S, 2, 2, false},
      {{S, W, W, W, W}, S, 5, 500, false},
      {{A, B, A, A, A}, A, 1, 0, false},
      {{A, A, A, B, B}, A, 3, 5, false},
      {{B, B, W, B, A}, B, 4, 10, false},
      {{S, S, A, A, A}, S, 1, 0, false},  // a second scatter never extends the run
  };
  for (const auto& c : cases) {
    auto r = evaluateLineNormal(c.cells, W, S, kPays);
    EXPECT_EQ(r.symbol, c.symbol);
    EXPECT_EQ(r.count, c.count);
    EXPECT_EQ(r.multiplier, c.multiplier);
    EXPECT_EQ(r.fiveWilds, c.fiveWilds);
    EXPECT_EQ(r.wins(), c.multiplier >= 1);
  }
}

TEST(LineRules, ExpandingModeCountsTheMysterySymbolAndWildsAnywhere) {
  auto r = evaluateLineExpanding({M, A, W, B, M}, M, W, kPays);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.multiplier, 6);
  EXPECT_FALSE(r.fiveWilds);

  auto one = evaluateLineExpanding({M, A, A, B, B}, M, W, kPays);
  EXPECT_EQ(one.count, 1);
  EXPECT_FALSE(one.wins());

  auto none = evaluateLineExpanding({M, M, M, M, M}, -1, W, kPays);
  EXPECT_FALSE(none.evaluated);
  EXPECT_FALSE(none.wins());

  // Five wilds only count as such when the mystery symbol is the wild itself.
  EXPECT_FALSE(evaluateLineExpanding({W, W, W, W, W}, M, W, kPays).fiveWilds);
  EXPECT_TRUE(evaluateLineExpanding({W, W, W, W, W}, W, W, kPays).fiveWilds);
}

TEST(LineRules, APayListShorterThanTheRunPaysNothing) {
  const std::vector<std::vector<int>> shortPays{{0, 0, 5}};
  EXPECT_EQ(game::payFor(shortPays, 0, 3), 5);
  EXPECT_EQ(game::payFor(shortPays, 0, 5), 0);
  EXPECT_EQ(game::payFor(shortPays, 7, 3), 0);
}

}  // namespace
