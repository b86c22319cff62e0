#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "evaluation/highlight_line.h"
#include "platform/trigger_log.h"
#include "platform/ui/line_renderer.h"
#include "support/slot_fixture.h"

namespace {

class Presentation : public testing_support::WindowFixture {
 public:
  int32_t M = 0;  // a mystery symbol
  void SetUp() override {
    WindowFixture::SetUp();
    M = symbol("bell");
    m->lanes = 3;
    m->SetBet();
    m->inRisk = true;  // no automatic restart in these tests
  }
  // Three straight lines of three: lines 0, 1 and 2 win.
  void threeLines(int32_t s) {
    setWindow({{{s, s, s}, {s, s, s}, {s, s, s}, {B, C, B}, {C, B, C}}});
  }
  int drawnCopies() const {
    int n = 0;
    for (auto* copy : m->hightlines)
      if (copy->activeInHierarchy() && !copy->destroyPending()) ++n;
    return n;
  }
  bool ownLineShown() const {
    for (auto* r : m->highlightLine->lineRenderers)
      if (r->enabled()) return true;
    return false;
  }
};

TEST_F(Presentation, NormalModeDrawsEveryWinningLineTogetherFromOneToSixSeconds) {
  threeLines(A);
  m->FindMatch(0, 2);
  ASSERT_EQ(m->bingoList, (std::vector<int32_t>{0, 1, 2}));
  advance(1.0 - 1.0 / 60);
  EXPECT_EQ(drawnCopies(), 0);
  frame();
  EXPECT_EQ(drawnCopies(), 3);
  EXPECT_FALSE(ownLineShown());
  EXPECT_TRUE(cell(0, 0)->isChosen());
  advance(5.0 - 1.0 / 60);
  EXPECT_EQ(drawnCopies(), 3);
  frame();
  frame();  // destroyed at the end of the clearing frame
  EXPECT_EQ(drawnCopies(), 0);
  EXPECT_FALSE(m->isHighlight);
}

TEST_F(Presentation, ExpandingModeShowsOneLineAtATimeAndClearsAfterTheLast) {
  m->keepCheck = true;
  m->indexRandom = M;
  threeLines(M);
  std::vector<double> shown;
  m->FindMatch(0, 2);
  ASSERT_EQ(m->bingoList.size(), 3u);
  double start = engine->time().now;
  std::vector<int32_t> counters;
  for (int f = 0; f <= 120; ++f) {
    if (counters.empty() || counters.back() != m->highlightCounter) {
      counters.push_back(m->highlightCounter);
      shown.push_back(engine->time().now - start);
    }
    frame();
  }
  // Drawn at 0, 0.5 and 1 s (the counter moves), cleared at 1.5 s (back to 0).
  EXPECT_EQ(counters, (std::vector<int32_t>{1, 2, 3, 0}));
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_NEAR(shown[1], 0.5, 1.0 / 60 + 1e-9);
  EXPECT_NEAR(shown[2], 1.0, 1.0 / 60 + 1e-9);
  EXPECT_NEAR(shown[3], 1.5, 1.0 / 60 + 1e-9);
  EXPECT_FALSE(ownLineShown());
}

TEST_F(Presentation, SetWinShowsZeroButLeavesTheBigLabelEmpty) {
  m->SetWin(0, 0);
  EXPECT_EQ(label("WinLabel"), "0");
  EXPECT_EQ(label("WinShowLabel"), "");
  engine->triggers().take();
  m->ShowWin();
  EXPECT_TRUE(engine->triggers().take().empty());
  m->SetWin(1234.5, 0);
  EXPECT_EQ(label("WinLabel"), "1,235");
  m->ShowWin();
  EXPECT_EQ(engine->triggers().take().size(), 1u);
}

struct BigWinCase {
  const char* what;
  double lastWin, totalBet, lineTotal;
  bool fiveWilds;
  int freeSpins;
  bool showTotalWin;
  bool expect;
};

TEST_F(Presentation, TheBigWinRules) {
  const std::vector<BigWinCase> cases{
      {"at the threshold", 10000000, 450000, 5, false, 0, false, true},
      {"just below", 9999999, 450000, 5, false, 0, false, false},
      {"stake at the threshold", 10000000, 10000000, 5, false, 0, false, false},
      {"scatter pay alone", 20000000, 450000, 0, false, 0, false, false},
      {"five wilds", 50000000, 450000, 1000, false, 0, false, false},
      {"during a series", 20000000, 450000, 5, false, 3, false, false},
      {"end of a series", 0, 450000, 0, false, 0, true, true},
  };
  auto record = std::make_shared<game::EvaluationRecord>();
  for (const auto& c : cases) {
    m->lastWin = c.lastWin;
    m->totalBet = c.totalBet;
    m->totalFreeSpins = c.freeSpins;
    m->showTotalWin = c.showTotalWin;
    const bool fiveWilds = c.what == std::string("five wilds");
    EXPECT_EQ(m->BigWinDecision(c.lineTotal, fiveWilds, record), c.expect) << c.what;
    advance(8);
  }
}

TEST_F(Presentation, TheBigWinCountsUpFromTwoToSixSecondsAndTheNextSpinComesAtEight) {
  m->lanes = 1;
  m->betIndex = 5;  // 2,000,000 per line: three cherries pay 10,000,000
  m->SetBet();
  m->inRisk = false;
  m->isAuto = true;
  setWindow({{{B, A, C}, {C, A, B}, {B, A, C}, {C, B, C}, {B, C, B}}});
  m->FindMatch(0, 2);
  ASSERT_EQ(m->lastWin, 10000000);
  const int spins = m->totalSpin;
  advance(1.9);
  EXPECT_EQ(label("BigWinLabel"), "0");
  advance(2.1);
  const std::string mid = label("BigWinLabel");
  EXPECT_NE(mid, "0");
  EXPECT_NE(mid, "10,000,000");
  advance(2.0 + 1.0 / 60);
  EXPECT_EQ(label("BigWinLabel"), "10,000,000");
  EXPECT_EQ(m->totalSpin, spins);
  advance(2.0);
  EXPECT_EQ(m->totalSpin, spins + 1);
}

}  // namespace
