/*
 * Runs the draw of a free-spin series' mystery symbol on the fixture's machine and checks its
 * timing, faces and final placement. The tests set totalFreeSpins, call FXRandom, then step
 * virtual time and read back flips, sounds, the panel trigger and card geometry. Scripted random
 * numbers fix the picks, so they must be queued before FXRandom. The children of cardRandom are
 * told apart by index, so their order in the scene matters here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "features/floating.h"
#include "features_support.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "slot/pay_table.h"

namespace {

using features_test::kFrame;
using features_test::kFreeSpinsPanel;

class MysteryCard : public features_test::FeatureFixture {
 public:
  platform::Node* announce() { return m->cardRandom->child(0); }
  platform::Node* card() { return m->cardRandom->child(1); }
  const platform::PictureRef& shown(platform::Node* n) { return n->get<platform::ui::UiImage>()->picture; }
};

// The value 3 comes only as the thirteenth pick, so ending on D shows that the last pick is kept
// and not an earlier one.
TEST_F(MysteryCard, ANewSeriesFlickersThirteenTimesAndSettlesOnTheLastPick) {
  // Picks among the nine normal symbols; the last one, plum, stays.
  engine->random().script({0, 1, 2, 4, 5, 6, 7, 8, 0, 1, 2, 4, 3});
  m->totalFreeSpins = 10;
  m->FXRandom();
  EXPECT_TRUE(announce()->activeSelf());
  EXPECT_EQ(shown(announce()), m->spritesRandom[0]);

  std::vector<double> flips;
  std::vector<int32_t> faces;
  const double start = engine->time().now;
  std::vector<double> opened;
  for (uint64_t f = platform::VirtualClock::framesFor(11); f > 0; --f) {
    frame();
    // Sounds and triggers are collected after every frame, so each gets the time of the frame that
    // raised it.
    for (auto& clip : services().sound.takePlayed())
      if (clip == "card_flip") {
        flips.push_back(engine->time().now - start);
        faces.push_back(m->indexRandom);
      }
    for (auto& t : engine->triggers().take())
      if (t.nodePath == kFreeSpinsPanel && t.trigger == "Open") opened.push_back(engine->time().now - start);
  }
  ASSERT_EQ(flips.size(), 13u);
  // The first flip is due at 3 s and the thirteenth at 3 + 0.25 * 12 = 6 s, each within one frame.
  for (size_t i = 0; i < flips.size(); ++i) EXPECT_NEAR(flips[i], 3 + 0.25 * static_cast<double>(i), kFrame) << i;
  for (int32_t face : faces) EXPECT_EQ(m->payTable->settingPays[static_cast<size_t>(face)].tyleStyle, game::TyleStyle::Normal);
  EXPECT_EQ(m->indexRandom, D);
  EXPECT_EQ(shown(card()), m->payTable->settingPays[static_cast<size_t>(D)].sprite);
  // 1 + 2 s of announcement, 3.25 s of flicker, 1 + 2 s of the move and the fade.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NEAR(opened[0], 9.25, kFrame);
  EXPECT_FALSE(announce()->activeSelf());

  // At rest the card bobs around its first height, at its resting place.
  const platform::Vec3 rest = m->cardRandom->child(2)->worldPosition();
  EXPECT_TRUE(card()->get<game::Floating>()->enabled());
  // Both start beyond any real offset, so the first frame replaces them.
  float low = 1e9f, high = -1e9f;
  for (int f = 0; f < 180; ++f) {
    frame();
    EXPECT_FLOAT_EQ(card()->worldPosition().x, rest.x);
    low = std::min(low, card()->worldPosition().y - rest.y);
    high = std::max(high, card()->worldPosition().y - rest.y);
  }
  const float strength = card()->get<game::Floating>()->floatStrength;
  EXPECT_NEAR(low, -strength, 0.1f);
  EXPECT_NEAR(high, strength, 0.1f);
}

TEST_F(MysteryCard, TheCardFlickersWellAboveACellsSizeAndShrinksToItsPlace) {
  auto width = [](platform::Node* n) { return n->get<platform::ui::RectTransform>()->canvasRect().w; };
  const float cellWidth = width(m->cardRandom->child(2));  // the resting place, a cell's size
  engine->random().script(std::vector<double>(13, 0));
  m->totalFreeSpins = 10;
  m->FXRandom();
  advance(3.5);  // flickering
  ASSERT_TRUE(m->choosingMystery);
  EXPECT_GE(width(card()), 1.5f * cellWidth);
  // 3.5 + 6.1 = 9.6 s, just past the 9.25 s at which the panel opens.
  advance(6.1);  // moved to its place
  EXPECT_FALSE(m->choosingMystery);
  EXPECT_FLOAT_EQ(width(card()), cellWidth);

  // The next series flickers large again.
  m->totalFreeSpins = 10;
  // A second run catches a card left at its shrunken size by the first.
  m->FXRandom();
  advance(3.5);
  EXPECT_GE(width(card()), 1.5f * cellWidth);
}

TEST_F(MysteryCard, TheEndOfASeriesForgetsTheSymbolAndClosesTheCard) {
  // Starting from a real symbol makes the reset to -1 visible.
  m->indexRandom = D;
  m->DisplayFreeSpins(false);
  EXPECT_EQ(m->indexRandom, -1);
  EXPECT_EQ(state("Canvas/CardRandom/MysteryCard"), "Hidden");
  EXPECT_EQ(state(kFreeSpinsPanel), "Hidden");
}

}  // namespace
