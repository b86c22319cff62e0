/*
 * Checks what a player sees after a spin is evaluated: the drawn winning lines, the win labels and
 * the big-win panel. Most tests lay out a window, call FindMatch and step the simulated clock,
 * then read machine fields, label texts, animator states or recorded triggers at chosen moments.
 * Bets and lines must be set, with SetBet after them, before the evaluation, because the expected
 * amounts depend on them. Reading the trigger log also empties it, so tests drain it just before
 * the action they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "evaluation/highlight_line.h"
#include "platform/ui/draw_list.h"
#include "platform/media/resources.h"
#include "platform/ui/draw_list_builder.h"
#include "platform/ui/ui_image.h"
#include "platform/scene/trigger_log.h"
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
    // Each inner list is one reel from top to bottom. The last two reels alternate B and C, so
    // every straight row holds a run of exactly three: the middle row reads s, s, s, C, B.
    setWindow({{{s, s, s}, {s, s, s}, {s, s, s}, {B, C, B}, {C, B, C}}});
  }
  // Copies already marked for destruction don't count, since the list can still hold them until
  // the frame ends.
  int drawnCopies() const {
    int n = 0;
    for (auto* copy : m->hightlines)
      if (copy->activeInHierarchy() && !copy->destroyPending()) ++n;
    return n;
  }
  // Looks at the renderers of the machine's own highlight line, not at the copies; a single
  // enabled one is enough.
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
  // Stops one frame short of the second, so the next single frame must be the one that draws. The
  // same trick below pins the clearing to six seconds.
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
  // These two fields select the expanding evaluation with M as the mystery symbol, so each of the
  // three lines counts three of it.
  m->keepCheck = true;
  m->indexRandom = M;
  threeLines(M);
  std::vector<double> shown;
  m->FindMatch(0, 2);
  ASSERT_EQ(m->bingoList.size(), 3u);
  double start = engine->time().now;
  std::vector<int32_t> counters;
  // 121 frames cover two seconds, past the clearing at 1.5. Only changes of the counter are
  // recorded, and the first entry is taken before any frame runs, so the first line must be up as
  // soon as FindMatch returns.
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
  // Drops whatever SetWin and the setup fired, so the next read shows ShowWin alone.
  engine->triggers().take();
  m->ShowWin();
  EXPECT_TRUE(engine->triggers().take().empty());
  m->SetWin(1234.5, 0);
  EXPECT_EQ(label("WinLabel"), "1,235");
  EXPECT_EQ(engine->triggers().take().size(), 1u);  // a shown win pops by itself
  m->ShowWin();
  EXPECT_EQ(engine->triggers().take().size(), 1u);
}

TEST_F(Presentation, AWinningSpinPopsTheWinOverTheReels) {
  const std::string path = m->animWin->node().path();
  engine->triggers().take();
  evaluate(middleWin());
  ASSERT_GT(m->lastWin, 0);
  const auto fired = engine->triggers().take();
  EXPECT_EQ(std::count_if(fired.begin(), fired.end(),
                          [&](const platform::TriggerRecord& r) { return r.nodePath == path && r.trigger == "Open"; }),
            1);
  EXPECT_EQ(m->animWin->currentState(), "Pop");
  advance(0.1);
  EXPECT_NE(m->animWin->node().localScale().x, 1.0f);  // the pop is under way
}

// One row of the decision: the machine state put in place, the line total passed in and the answer
// expected.
struct BigWinCase {
  const char* what;
  double lastWin, totalBet, lineTotal;
  bool fiveWilds;
  int freeSpins;
  bool showTotalWin;
  bool expect;
};

// The rows pin the limits: 10,000,000 qualifies and 9,999,999 does not, a win equal to the stake
// is refused, and so is one without a line total or with free spins left. The end of a series
// qualifies even with a last win of 0.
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
    // Lets a panel that opened play out before the next row changes the state.
    advance(8);
  }
}

TEST_F(Presentation, TheBigWinCountsUpFromTwoToSixSecondsAndTheNextSpinComesAtEight) {
  m->lanes = 1;
  m->betIndex = 5;  // 2,000,000 per line: three cherries pay 10,000,000
  m->SetBet();
  // Undoes the hold from SetUp, because this test waits for the automatic spin.
  m->inRisk = false;
  m->isAuto = true;
  setWindow({{{B, A, C}, {C, A, B}, {B, A, C}, {C, B, C}, {B, C, B}}});
  m->FindMatch(0, 2);
  ASSERT_EQ(m->lastWin, 10000000);
  // Taken after the evaluation, so only the automatic spin can raise it.
  const int spins = m->totalSpin;
  advance(1.9);
  EXPECT_EQ(label("BigWinLabel"), "0");
  // Now at 4.0 seconds, halfway through the count, so the label must be neither zero nor the full
  // amount.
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

class BigWinShow : public Presentation {
 public:
  // A big win of 10,000,000 on one line, evaluated now: its panel opens one second later.
  void bigWin() {
    m->lanes = 1;
    m->betIndex = 5;
    m->SetBet();
    setWindow({{{B, A, C}, {C, A, B}, {B, A, C}, {C, B, C}, {B, C, B}}});
    m->FindMatch(0, 2);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(m->lastWin, 10000000);
  }
  // Text commands of the frame that read `text`.
  int drawnTexts(const std::string& text) {
    // Builds the frame's draw commands without rendering. A command's text may be split into runs,
    // so they are joined before the whole is compared.
    platform::DrawList list;
    platform::EstimatedTextMetrics metrics;
    platform::ui::buildDrawList(scene(), list, metrics);
    int n = 0;
    for (const auto& c : list.commands) {
      if (c.kind != platform::DrawCommand::Kind::Text) continue;
      std::string drawn;
      for (const auto& run : c.runs) drawn += run.text;
      if (drawn == text) ++n;
    }
    return n;
  }
};

TEST_F(BigWinShow, TheTitlePopsInOnceThenLoopsItsSettledFrames) {
  platform::Node& title = *scene().root().findDescendant("BigWinTitle");
  auto* image = title.get<platform::ui::UiImage>();
  const auto frames = services().resources.loadAll("frames/WinText/big_win");
  ASSERT_GE(frames.size(), 30u);
  // A picture outside the set gives frames.size(), which the upper bound at the end rejects.
  auto indexOf = [&](const platform::PictureRef& p) {
    return static_cast<int>(std::find(frames.begin(), frames.end(), p) - frames.begin());
  };
  bigWin();
  advance(1);  // the panel opens
  std::vector<int> shown;
  // Repeats of the same picture collapse, so each entry is a change of frame.
  for (uint64_t f = platform::VirtualClock::framesFor(5); f > 0; --f) {
    const int i = indexOf(image->picture);
    if (shown.empty() || shown.back() != i) shown.push_back(i);
    frame();
  }
  ASSERT_GT(shown.size(), 40u);
  EXPECT_EQ(shown.front(), 0);  // it pops in as the panel opens
  // Past the pop-in (frames 0 to 8), never a pop-in frame again, nor a frame made for a fade.
  const auto settled = std::find(shown.begin(), shown.end(), 9);
  ASSERT_NE(settled, shown.end());
  for (auto it = settled; it != shown.end(); ++it) {
    EXPECT_GE(*it, 9);
    // The last ten frames are barred: with 30 frames, only 9 to 19 may appear.
    EXPECT_LT(*it, static_cast<int>(frames.size()) - 10);
  }
}

TEST_F(BigWinShow, TheAmountShowsOnceOverTheReelsWhileThePanelIsOpen) {
  const std::string amount = "10,000,000";
  bigWin();
  // Before the panel: the WIN well and the amount over the reels.
  EXPECT_EQ(drawnTexts(amount), 2);
  advance(6.5);  // counted up, the panel still open
  EXPECT_EQ(m->bigWinAnim->currentState(), "Shown");
  EXPECT_EQ(label("BigWinLabel"), amount);
  EXPECT_EQ(drawnTexts(amount), 2) << "the WIN well and the panel, not the amount over the reels";
  // The count is two before and during the panel, so this check tells which label gave way.
  EXPECT_FALSE(m->winLabelShow->node().visible());
  advance(1.5);  // the panel has closed
  EXPECT_EQ(m->bigWinAnim->currentState(), "Hidden");
  EXPECT_TRUE(m->winLabelShow->node().visible());
}

TEST_F(BigWinShow, ASpinThatEndsThePanelEarlyBringsTheAmountBack) {
  bigWin();
  advance(2);
  EXPECT_FALSE(m->winLabelShow->node().visible());
  // Called at two seconds, long before the panel would close by itself; the amount must return
  // without another frame.
  m->EndBigWin();
  EXPECT_TRUE(m->winLabelShow->node().visible());
}

}  // namespace
