/*
 * Checks how a five-reel window becomes line wins, special symbol counts, pay, the pause before
 * play goes on and the big win show. The first tests run evaluateWindow on whole windows, and the
 * spin pay test hands its result on to spinPay. The delay and big win tests fill a
 * WindowEvaluation by hand, so they can combine fields without a window that yields them. What the
 * tests share is the pay table, which SetUp adjusts before each one.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "evaluation/window_rules.h"
#include "support/plain_symbols.h"

namespace {

using game::LineWin;
using game::Window;
using game::WindowEvaluation;

// The window's evaluation on symbols laid out as the machine "Game" lists them; the wild
// pays more than the others, and two scatters leading a line pay 3.
class WindowRules : public ::testing::Test, public testing_support::PlainSymbols {
 public:
  static constexpr int32_t M = G;  // the mystery symbol of the expanding mode
  game::SymbolRules rules = PlainSymbols::make();

  void SetUp() override {
    // A run of n pays the entry at n - 1: five wilds find 1000 at index 4, two scatters find 3 at
    // index 1.
    rules.pays[W] = {0, 0, 20, 100, 1000};
    rules.pays[S] = {0, 3, 0, 0, 0};
  }
  // A window whose middle row is `middle` over rows that share nothing with a neighbour.
  static Window withMiddle(std::array<int32_t, 5> middle) {
    // The outer index is the reel and the inner one the row, so each triple reads top, middle,
    // bottom. The zeros are placeholders that the loop overwrites.
    Window w{{{C, 0, D}, {D, 0, C}, {C, 0, D}, {D, 0, C}, {C, 0, D}}};
    for (size_t c = 0; c < 5; ++c) w[c][1] = middle[c];
    return w;
  }
};

// Wins are compared whole and in line order. In W W A A E the wilds join the A run, giving four A
// and 15, while A A S A A stops at two A, which pay nothing.
TEST_F(WindowRules, LinesCountRunsFromTheFirstReelWithWildsForTheLineSymbol) {
  struct Case {
    const char* what;
    Window window;
    int32_t lanes;
    std::vector<LineWin> wins;
  };
  // The windows written out in full list reels, not rows. The V runs top, middle, bottom, middle,
  // top and is line index 3; with three lines in play the indices stop at 2, so the same window
  // wins nothing.
  const Case cases[] = {
      {"nothing matches", withMiddle({A, E, A, E, A}), 9, {}},
      {"three of a kind on the middle line", withMiddle({A, A, A, E, F}), 9, {{0, A, 3, 5}}},
      {"leading wilds count for the first other symbol", withMiddle({W, W, A, A, E}), 9, {{0, A, 4, 15}}},
      {"five wilds pay the wild's five", withMiddle({W, W, W, W, W}), 9, {{0, W, 5, 1000}}},
      {"a scatter ends the run", withMiddle({A, A, S, A, A}), 9, {}},
      {"a scatter leading the line pays its own", withMiddle({W, W, S, A, A}), 9, {{0, S, 2, 3}}},
      {"a run that pays nothing is no win", withMiddle({A, A, E, F, E}), 9, {}},
      {"a symbol paying from two", withMiddle({B, B, E, F, E}), 9, {{0, B, 2, 2}}},
      {"every line through the matching cells, in line order",
       {{{A, A, C}, {A, A, D}, {A, A, C}, {E, F, D}, {F, E, C}}}, 9,
       {{0, A, 3, 5}, {1, A, 3, 5}, {5, A, 3, 5}, {7, A, 3, 5}}},
      {"a V line", {{{A, E, D}, {C, A, C}, {D, F, A}, {C, A, C}, {A, E, D}}}, 9, {{3, A, 5, 50}}},
      {"only the lines in play", {{{A, E, D}, {C, A, C}, {D, F, A}, {C, A, C}, {A, E, D}}}, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowEvaluation e = game::evaluateWindow(c.window, c.lanes, false, -1, rules);
    EXPECT_EQ(e.wins, c.wins);
    double total = 0;
    for (const LineWin& w : c.wins) total += w.multiplier;
    EXPECT_EQ(e.lineTotal, total);
  }
}

// The middle row reads A E A E A, so the one line wins nothing, while the counts cover the whole
// window: three S, three X and one O. Four wilds and an A make a run of A, not the jackpot.
TEST_F(WindowRules, SpecialSymbolsCountAnywhereAndFiveWildsClaimTheJackpot) {
  // Off every line in play (one line: the middle row), the specials still count.
  const Window w{{{S, A, X}, {O, E, S}, {X, A, C}, {S, E, X}, {D, A, C}}};
  const WindowEvaluation one = game::evaluateWindow(w, 1, false, -1, rules);
  EXPECT_EQ(one.scatters, 3);
  EXPECT_EQ(one.totalBonus, 3);
  EXPECT_EQ(one.others, 1);
  EXPECT_TRUE(one.wins.empty());
  EXPECT_FALSE(one.fiveWilds);
  EXPECT_TRUE(game::evaluateWindow(withMiddle({W, W, W, W, W}), 1, false, -1, rules).fiveWilds);
  EXPECT_FALSE(game::evaluateWindow(withMiddle({W, W, W, W, A}), 9, false, -1, rules).fiveWilds);
}

// M A W B M holds two M and a wild, which count as three although A and B stand between them; the
// ordinary run would stop at the A.
TEST_F(WindowRules, TheExpandingModeCountsTheMysterySymbolAndWildsAnywhereOnTheLine) {
  const WindowEvaluation e = game::evaluateWindow(withMiddle({M, A, W, B, M}), 1, true, M, rules);
  EXPECT_EQ(e.wins, (std::vector<LineWin>{{0, M, 3, 5}}));
  // Without a mystery symbol the expanding mode evaluates nothing.
  EXPECT_TRUE(game::evaluateWindow(withMiddle({M, M, M, M, M}), 9, true, -1, rules).wins.empty());
}

// Nine lines at 50000 make a total bet of 450000. Three A pay 5 line bets, 250000; two scatters
// pay two total bets, 900000. A third scatter brings the free spins award instead of that pay.
TEST_F(WindowRules, ASpinPaysItsLinesTimesTheBetPerLineAndTwoScattersTwiceTheStake) {
  struct Case {
    const char* what;
    Window window;
    int32_t freeSpins;
    double stake, lineWin, scatterWin;
    bool award;
  };
  const double bet = 50000, totalBet = 450000;
  const Case cases[] = {
      {"a plain loss", withMiddle({A, E, A, E, A}), 0, totalBet, 0, 0, false},
      {"a line win", withMiddle({A, A, A, E, F}), 0, totalBet, 5 * bet, 0, false},
      {"a free spin costs nothing", withMiddle({A, A, A, E, F}), 3, 0, 5 * bet, 0, false},
      {"two scatters", {{{S, A, C}, {D, E, S}, {C, A, D}, {D, E, C}, {C, A, D}}}, 0, totalBet, 0, 2 * totalBet, false},
      {"three scatters", {{{S, A, C}, {D, E, S}, {C, A, S}, {D, E, C}, {C, A, D}}}, 0, totalBet, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto e = game::evaluateWindow(c.window, 9, false, -1, rules);
    const game::SpinPay pay = game::spinPay(e, bet, totalBet, c.freeSpins);
    EXPECT_EQ(pay.stake, c.stake);
    EXPECT_EQ(pay.lineWin, c.lineWin);
    EXPECT_EQ(pay.scatterWin, c.scatterWin);
    EXPECT_EQ(pay.shownWin(), c.lineWin + c.scatterWin);
    EXPECT_EQ(pay.freeSpinsAward, c.award);
  }
}

// The delays add up as 1 second plus 5 for a line win or three scatters, and 4 for a booster: 1 +
// 4 + 5 = 10 for a booster with a line win. Three scatters and a line win share one 5 and stay at
// 6. With nothing shown or won, even the first second is dropped.
TEST_F(WindowRules, PlayGoesOnAfterASecondPlusTheShowsTheSpinStarted) {
  struct Case {
    const char* what;
    int32_t scatters, others, wins, boosters;
    bool fiveWilds;
    double lastWin, delay;
  };
  const Case cases[] = {
      {"nothing to show", 0, 0, 0, 0, false, 0, 0},
      {"a line win", 0, 0, 1, 0, false, 250000, 6},
      {"two scatters alone", 2, 0, 0, 0, false, 900000, 1},
      {"three scatters alone", 3, 0, 0, 0, false, 0, 6},
      {"three scatters and a line win", 3, 0, 1, 0, false, 250000, 6},
      {"a booster and a line win", 0, 1, 1, 1, false, 250000, 10},
      {"a booster alone", 0, 1, 0, 1, false, 0, 5},
      {"five wilds", 0, 0, 1, 0, true, 50000000, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowEvaluation e;
    e.scatters = c.scatters;
    e.others = c.others;
    e.fiveWilds = c.fiveWilds;
    for (int32_t i = 0; i < c.wins; ++i) e.wins.push_back({i, A, 3, 5});
    EXPECT_EQ(game::continuationDelay(e, c.boosters, c.lastWin), c.delay);
  }
}

// Outside a series the win must reach 10000000, exceed the total bet and include line pay, so a
// win equal to the bet is refused. showTotalWin sets the amount and line conditions aside: the end
// of a series counts even with a win of 0.
TEST_F(WindowRules, ABigWinIsALargeLineWinOutsideASeriesOrTheEndOfOne) {
  struct Case {
    const char* what;
    double lineTotal;
    bool fiveWilds;
    double lastWin, totalBet;
    int32_t freeSpins;
    bool showTotalWin, expect;
  };
  const Case cases[] = {
      {"ten million from lines", 200, false, 10000000, 450000, 0, false, true},
      {"just short of it", 200, false, 9999999, 450000, 0, false, false},
      {"no more than the stake", 200, false, 10000000, 10000000, 0, false, false},
      {"a scatter pay alone", 0, false, 20000000, 450000, 0, false, false},
      {"the jackpot has its own show", 200, true, 20000000, 450000, 0, false, false},
      {"during a series", 200, false, 20000000, 450000, 4, false, false},
      {"the end of a series, whatever it won", 0, false, 0, 450000, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowEvaluation e;
    e.lineTotal = c.lineTotal;
    e.fiveWilds = c.fiveWilds;
    EXPECT_EQ(game::isBigWin(e, c.lastWin, c.totalBet, c.freeSpins, c.showTotalWin), c.expect);
  }
}

}  // namespace
