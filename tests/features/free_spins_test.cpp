#include <gtest/gtest.h>

#include <algorithm>

#include "features_support.h"
#include "platform/ui/ui_image.h"

namespace {

using features_test::kFreeSpinsPanel;

// Series played through their evaluations. The double-up flag holds the automatic restarts
// back, so that every spin's window is the one the test sets.
class FreeSpins : public features_test::FeatureFixture {
 public:
  void SetUp() override {
    FeatureFixture::SetUp();
    m->inRisk = true;
  }
};

TEST_F(FreeSpins, ASeriesPlaysFreeAndPresentsItsTotalAtTheEnd) {
  struct Case {
    const char* what;
    bool wins;
    double total;
  };
  for (const Case& c : {Case{"every spin wins", true, 10 * 250000}, Case{"nothing wins", false, 0}}) {
    SCOPED_TRACE(c.what);
    m->money = 6000000;
    // The award's own spin pays its stake, and its line win stays out of the series total.
    evaluate(withScatters(c.wins ? middleWin() : noWin()));
    advance(11);
    EXPECT_EQ(state(kFreeSpinsPanel), "Shown");
    EXPECT_NE(m->indexRandom, -1);
    const double afterAward = m->money;
    EXPECT_EQ(afterAward, 6000000 - 450000 + (c.wins ? 250000 : 0));
    for (int spin = 0; spin < 10; ++spin) {
      EXPECT_EQ(label("FreeSpinsLabel"), std::to_string(10 - spin));
      evaluate(c.wins ? middleWin() : noWin());
      EXPECT_EQ(m->bigWinAnim->currentState(), "Hidden");  // no total during the series
      advance(7);
    }
    EXPECT_EQ(m->money, afterAward + c.total);  // no stake charged during the series
    EXPECT_EQ(label("FreeSpinsLabel"), "0");
    EXPECT_EQ(state(kFreeSpinsPanel), "Hidden");
    EXPECT_EQ(m->indexRandom, -1);
    EXPECT_EQ(m->bigWinValue, c.total);
    EXPECT_EQ(m->totalFeeWin, 0);
    EXPECT_FALSE(m->showTotalWin);
  }
}

TEST_F(FreeSpins, ThreeScattersAwardTenSpinsInAndOutOfASeries) {
  struct Case {
    const char* what;
    int32_t before, after;
    double stake;
    size_t picture;
    bool flickers;
  };
  for (const Case& c : {Case{"outside a series", 0, 10, 450000, 0, true},
                        Case{"fourth spin of a series", 7, 16, 0, 1, false}}) {
    SCOPED_TRACE(c.what);
    m->money = 6000000;
    m->totalFreeSpins = c.before;
    m->indexRandom = c.before > 0 ? D : -1;
    services().sound.takePlayed();
    evaluate(withScatters(noWin()));
    EXPECT_EQ(m->totalFreeSpins, c.after);
    EXPECT_EQ(label("FreeSpinsLabel"), std::to_string(c.after));
    EXPECT_EQ(m->money, 6000000 - c.stake);
    EXPECT_EQ(m->cardRandom->child(0)->get<platform::ui::UiImage>()->picture, m->spritesRandom[c.picture]);
    const auto opened = watchTrigger(11, kFreeSpinsPanel, "Open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NEAR(opened[0], c.flickers ? 9.25 : 4, features_test::kFrame);
    auto sounds = services().sound.takePlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "card_flip"), c.flickers ? 13 : 0);
    if (!c.flickers) {
      EXPECT_EQ(m->indexRandom, D);
    }
    EXPECT_NE(m->indexRandom, -1);
    m->DisplayFreeSpins(false);
    advance(1);
  }
}

TEST_F(FreeSpins, AnAwardOnTheLastSpinPresentsTheOldTotalAndStartsANewSeries) {
  m->totalFreeSpins = 1;
  m->indexRandom = D;
  m->totalFeeWin = 700000;  // won earlier in the series
  const double money = m->money;
  evaluate(withScatters(middleWin()));
  EXPECT_EQ(m->totalFreeSpins, 10);
  EXPECT_EQ(m->money, money + 250000);
  // The new series draws its own symbol while the old total counts up.
  EXPECT_EQ(m->cardRandom->child(0)->get<platform::ui::UiImage>()->picture, m->spritesRandom[0]);
  const auto opened = watchTrigger(11, kFreeSpinsPanel, "Open");
  EXPECT_FALSE(m->showTotalWin);  // the old total has been presented
  EXPECT_EQ(m->bigWinValue, 700000 + 250000);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NEAR(opened[0], 9.25, features_test::kFrame);
  EXPECT_NE(m->indexRandom, -1);
  EXPECT_EQ(m->totalFreeSpins, 10);
}

}  // namespace
