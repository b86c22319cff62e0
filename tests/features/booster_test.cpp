/*
 * Follows the booster from the symbol that starts it to the end of its countdown, one engine frame
 * at a time. The run helper notes changes of the countdown text and Close triggers with their
 * times, and spinWith scripts the draws of one spin. The tests use them to check the timetable,
 * the badge's pictures and the effect on spins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "features_support.h"
#include "platform/media/resources.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"

namespace {

using features_test::kFrame;

class Booster : public features_test::FeatureFixture {
 public:
  // Every change of the countdown text, with the seconds since the booster started.
  std::vector<std::pair<double, std::string>> texts;
  std::vector<double> closes;

  // Takes the trigger log after each frame, so a Close is counted once and gets the time of its
  // own frame. The first text is noted even when empty, which makes texts[0] the blank shown under
  // the badge.
  void run(double seconds, double start) {
    for (uint64_t f = platform::VirtualClock::framesFor(seconds); f > 0; --f) {
      frame();
      const std::string t = label("BoosterLabel");
      if (texts.empty() || texts.back().second != t) texts.emplace_back(engine->time().now - start, t);
      for (auto& r : engine->triggers().take())
        if (r.nodePath == "Canvas/BoosterPanel/BoosterCountdown" && r.trigger == "Close")
          closes.push_back(engine->time().now - start);
    }
  }
  void spinWith(float v) {
    std::vector<double> values{v};
    values.insert(values.end(), 5000, A);  // every cell rolls in a cherry
    engine->random().script(values);
    m->isInput = true;
    m->Spin();
  }
};

TEST_F(Booster, AnOtherSymbolStartsABadgeThenATwoMinuteCountdown) {
  features_test::Window w = noWin();
  w[4][0] = symbol("other");
  const double start = engine->time().now;
  evaluate(w);
  platform::Node& badge = node("Canvas/BoosterPanel/BoosterBadge");
  platform::Node& grid = node("Canvas/BoosterPanel/BoosterGrid");
  EXPECT_EQ(grid.worldPosition().x, 0);
  EXPECT_EQ(grid.worldPosition().y, 0);
  EXPECT_EQ(badge.worldPosition().x, grid.child(7)->worldPosition().x);
  EXPECT_EQ(badge.worldPosition().y, grid.child(7)->worldPosition().y);
  EXPECT_EQ(state("Canvas/BoosterPanel/BoosterBadge"), "Shown");
  EXPECT_EQ(m->timeCounter, 120);

  run(125, start);
  // After the blank, entry k appears k + 2 seconds after the start and shows 119 - k seconds left:
  // entry 6 comes at 8 seconds with 113, or 1:53, and entry 119 at 121 seconds with 0:00. Entries
  // 50 and 60 cover the zero in 1:09 and the change of minute.
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0].second, "");  // nothing while the badge shows
  EXPECT_NEAR(texts[1].first, 3, kFrame);
  EXPECT_EQ(texts[1].second, "BOOSTER TIME REMAINING: 1:58");
  // One step a second: five seconds after the badge closed it reads 1:53.
  EXPECT_EQ(texts[6].second, "BOOSTER TIME REMAINING: 1:53");
  EXPECT_NEAR(texts[6].first, 8, kFrame);
  EXPECT_EQ(texts[50].second, "BOOSTER TIME REMAINING: 1:09");
  EXPECT_EQ(texts[60].second, "BOOSTER TIME REMAINING: 0:59");
  EXPECT_EQ(texts.back().second, "BOOSTER TIME REMAINING: 0:00");
  EXPECT_NEAR(texts.back().first, 121, kFrame);
  EXPECT_EQ(texts.size(), 1u + 119u);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_NEAR(closes[0], 122, kFrame);
  EXPECT_EQ(state("Canvas/BoosterPanel/BoosterBadge"), "Hidden");
  EXPECT_EQ(m->timeCounter, -1);
}

TEST_F(Booster, TheBadgePlaysItsFramesFromTheFirstWhenItOpens) {
  platform::Node& badge = node("Canvas/BoosterPanel/BoosterBadge");
  auto* image = badge.get<platform::ui::UiImage>();
  const auto frames = services().resources.loadAll("frames/Booster");
  ASSERT_GE(frames.size(), 2u);
  advance(0.3);  // whatever it showed before
  m->FXBooster(node("Canvas/BoosterPanel"));
  // Checked before a frame runs: opening must itself put up the first picture, not wait for the
  // animation's next step.
  EXPECT_EQ(image->picture, frames[0]);
  std::vector<platform::PictureRef> seen;
  for (int f = 0; f < 60; ++f) {
    frame();
    if (seen.empty() || seen.back() != image->picture) seen.push_back(image->picture);
  }
  EXPECT_GE(seen.size(), frames.size());
  for (const auto& p : seen) EXPECT_NE(std::find(frames.begin(), frames.end(), p), frames.end());
}

// The spins come 1, 117 and 122 seconds after the start, the last as the countdown closes. The
// same draw is refused an Other symbol twice and then allowed it, and the experience falls from
// 90000 to half, 45000.
TEST_F(Booster, WhileItRunsSpinsEarnDoubleExperienceAndTheOtherSymbolIsHeldBack) {
  std::vector<double> exp;
  m->levelUpdate = [&](double e) { exp.push_back(e); };
  m->FXBooster(node("Canvas/BoosterPanel"));
  advance(1);
  spinWith(0.2f);  // a new player's draw that would allow an Other symbol
  EXPECT_FALSE(m->allowOther);
  advance(116);
  spinWith(0.2f);
  EXPECT_FALSE(m->allowOther);
  advance(5);  // past the step after 0:01
  spinWith(0.2f);
  EXPECT_TRUE(m->allowOther);
  EXPECT_EQ(exp, (std::vector<double>{90000, 90000, 45000}));
}

}  // namespace
