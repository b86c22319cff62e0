#include <gtest/gtest.h>

#include <vector>

#include "support/slot_fixture.h"

namespace {

// The evaluation of a fixed window: what it charges and pays, and when play continues.
class FindMatch : public testing_support::WindowFixture {
 public:

  // Evaluates and returns the seconds until the continuation step runs.
  double evaluate(const Window& w) {
    setWindow(w);
    m->FindMatch(0, 2);
    const double start = engine->time().now;
    // Until the continuation hands over to AutoSpin's own wait, held in the same handle.
    const uint64_t continuation = m->autoSpinHandle.id();
    for (int f = 0; f < 60 * 20 && m->autoSpinHandle.running() && m->autoSpinHandle.id() == continuation; ++f)
      frame();
    return engine->time().now - start;
  }
};

struct Case {
  const char* what;
  int scatters;  // placed on rows no line needs
  bool lineWin;
  int others;
  double money;    // balance after, from 6,000,000 with a stake of 450,000
  double shown;    // the win shown
  int freeSpins;
  double delay;    // seconds to the continuation
};

TEST_F(FindMatch, StakePayAndContinuation) {
  const std::vector<Case> cases{
      {"nothing", 0, false, 0, 5550000, 0, 0, 1.0 / 60},
      {"line win", 0, true, 0, 5550000 + 250000, 250000, 0, 6},
      {"two scatters", 2, false, 0, 5550000 + 900000, 900000, 0, 1},
      {"two scatters and a line", 2, true, 0, 5550000 + 250000 + 900000, 1150000, 0, 6},
      {"three scatters", 3, false, 0, 5550000, 0, 10, 6},
      {"three scatters and a line", 3, true, 0, 5550000 + 250000, 250000, 10, 6},
      {"other starts the booster", 0, false, 1, 5550000, 0, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m->money = 6000000;
    m->totalFreeSpins = 0;
    Window w = c.lineWin ? middleWin() : noWin();
    // Reels 3 and 4 carry no line symbol in their outer rows: safe places for specials.
    const std::array<std::pair<int, int>, 3> spots{{{3, 0}, {4, 2}, {3, 2}}};
    for (int i = 0; i < c.scatters; ++i) w[static_cast<size_t>(spots[static_cast<size_t>(i)].first)][static_cast<size_t>(spots[static_cast<size_t>(i)].second)] = S;
    if (c.others) w[4][0] = O;
    const double delay = evaluate(w);
    EXPECT_EQ(m->money, c.money);
    EXPECT_EQ(m->lastWin, c.shown);
    EXPECT_EQ(m->totalFreeSpins, c.freeSpins);
    EXPECT_NEAR(delay, c.delay, 1.0 / 60 + 1e-9);
    EXPECT_EQ(m->bingoList, c.lineWin ? std::vector<int32_t>{0} : std::vector<int32_t>{});
    m->totalFreeSpins = 0;  // so that the pending restart does not spin
    advance(7);             // let the presentation finish
  }
}

TEST_F(FindMatch, ThePayIsTheMultiplierTimesTheBetPerLine) {
  m->lanes = 1;
  m->betIndex = 2;  // 200,000 per line
  m->SetBet();
  evaluate({{{B, A, C}, {C, A, B}, {D, A, D}, {E, A, E}, {F, F, F}}});
  EXPECT_EQ(m->lastWin, 15 * 200000);
  EXPECT_EQ(m->money, 6000000 - 200000 + 15 * 200000);
  EXPECT_EQ(m->countList, std::vector<int32_t>{4});
  EXPECT_EQ(m->typeList, std::vector<int32_t>{A});
}

TEST_F(FindMatch, OnlyTheLinesInPlayPayButSpecialsCountEverywhere) {
  m->lanes = 1;
  m->SetBet();
  // Three cherries on the top row: line 1, not in play.
  Window w = noWin();
  w[0][0] = A;
  w[1][0] = A;
  w[2][0] = A;
  w[3][2] = S;
  w[4][2] = S;
  evaluate(w);
  EXPECT_TRUE(m->bingoList.empty());
  EXPECT_EQ(m->lastWin, 2 * 50000);
}

TEST_F(FindMatch, AFreeSpinChargesNoStakeAndTheLastOneClosesTheSeries) {
  m->totalFreeSpins = 2;
  m->inRisk = true;  // holds the automatic restart back, as the double-up game does
  evaluate(noWin());
  EXPECT_EQ(m->money, 6000000);
  EXPECT_EQ(m->totalFreeSpins, 1);
  EXPECT_EQ(label("FreeSpinsLabel"), "1");
  EXPECT_FALSE(m->showTotalWin);
  advance(3);
  EXPECT_EQ(m->totalFreeSpins, 1);
  m->FindMatch(0, 2);
  EXPECT_EQ(m->money, 6000000);
  EXPECT_EQ(m->totalFreeSpins, 0);
  EXPECT_TRUE(m->showTotalWin);
}

TEST_F(FindMatch, TheSpinButtonReturnsASecondAfterTheEvaluation) {
  m->isInput = false;
  setWindow(noWin());
  m->FindMatch(0, 2);
  advance(1.0 - 1.0 / 60);
  EXPECT_FALSE(m->isInput);
  frame();
  EXPECT_TRUE(m->isInput);
}

}  // namespace
