/*
 * Starts the slot machine's win effects and checks them as time is advanced: the five-wild burst
 * with its text, a highlighted cell's frames and the coins that fly to the balance. Each test
 * triggers an effect through the machine or a tile, lets it run with advance, then reads the
 * components' state. The last test also builds the draw list, because what covers what shows only
 * in the order of its commands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/draw_list.h"
#include "platform/media/resources.h"
#include "platform/media/sound.h"
#include "platform/ui/draw_list_builder.h"

#include "platform/scene/node.h"
#include "platform/services.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "shell/coin_fly.h"
#include "shell/gif_image.h"
#include "shell/object_emitter.h"
#include "support/slot_fixture.h"

namespace {

class Effects : public testing_support::SlotFixture {};

// The folder a picture came from tells one animation from another whichever frame is showing; a
// null picture gives a printable placeholder instead of a crash.
std::string folderOf(const platform::PictureRef& p) {
  return p ? p->source.parent_path().filename().string() : "<none>";
}

TEST_F(Effects, FiveWildsThrowTheBurstAndShowTheJackpotText) {
  ASSERT_EQ(m->pathTextWin.size(), 5u);
  for (const auto& path : m->pathTextWin) EXPECT_GE(services().resources.loadAll(path).size(), 11u) << path;
  ASSERT_FALSE(m->effectWin.empty());
  auto* emitter = m->effectWin[0]->get<game::ObjectEmitter>();
  ASSERT_NE(emitter, nullptr);
  ASSERT_NE(m->fxImage, nullptr);
  EXPECT_FALSE(m->fxImage->activeSelf());

  m->FiveWildsStep();
  EXPECT_EQ(emitter->duration, 10);
  EXPECT_EQ(emitter->count, 250);
  EXPECT_TRUE(emitter->isPlaying());
  EXPECT_TRUE(m->fxImage->activeSelf());
  auto* image = m->fxImage->get<platform::ui::UiImage>();
  EXPECT_EQ(folderOf(image->picture), "jackpot");

  // The text fades out and hides itself; the burst goes on to its end.
  advance(5);
  EXPECT_FALSE(m->fxImage->activeSelf());
  EXPECT_TRUE(emitter->isPlaying());
  // 5 + 5.1 seconds make 10.1, just past the emitter's duration of 10, so all 250 objects are out
  // and it has stopped.
  advance(5.1);
  EXPECT_EQ(emitter->launched(), 250);
  EXPECT_FALSE(emitter->isPlaying());

  // A second jackpot while the text shows starts it again from its first frame.
  m->FiveWildsStep();
  advance(1);
  // The frame reached after one second, which the restart must replace with the front of the fifth
  // picture list.
  const auto firstShown = image->picture;
  m->FiveWildsStep();
  EXPECT_NE(image->picture, firstShown);
  EXPECT_EQ(image->picture, services().resources.loadAll(m->pathTextWin[4]).front());
}

TEST_F(Effects, AHighlightedCellPlaysItsSymbolsFrames) {
  for (const char* machine : {"Game", "Game2", "Game3"}) {
    SCOPED_TRACE(machine);
    open(machine);
    game::Tile* tile = cell(2, 1);
    for (int32_t type = 0; type < static_cast<int32_t>(m->payTable->settingPays.size()); ++type) {
      const auto& pay = m->payTable->settingPays[static_cast<size_t>(type)];
      SCOPED_TRACE(pay.name);
      tile->SetTileType(type);
      tile->ShowChoice(1);
      auto* sprite = tile->choideRenderer->get<platform::ui::SpriteRenderer>();
      ASSERT_NE(sprite->picture, nullptr);
      EXPECT_EQ(folderOf(sprite->picture), pay.name);
      const auto before = sprite->picture;
      advance(0.1);
      EXPECT_NE(sprite->picture, before) << "the frames move on";
      // That makes 1.1 seconds in all, by which time the highlight has ended by itself.
      advance(1);
      EXPECT_FALSE(tile->isChosen());
    }
  }
}

TEST_F(Effects, MoneyAddedFliesCoinsToTheBalance) {
  auto* fly = scene().root().getInChildren<game::CoinFly>();
  ASSERT_NE(fly, nullptr);
  m->TweenMoney(m->money + 1000);
  EXPECT_EQ(fly->inTime, 3);
  EXPECT_GT(fly->node().childCount(), 2u);  // the two markers and a coin
  advance(5);
  EXPECT_EQ(fly->node().childCount(), 2u);
}

TEST_F(Effects, FlyingCoinsAreHeardAndDrawUnderAnOpenPanel) {
  auto* fly = scene().root().getInChildren<game::CoinFly>();
  ASSERT_NE(fly, nullptr);
  const platform::PictureRef coin = services().resources.load("art/ui/coin");
  // Drops the sounds logged so far, so the count below covers just this win.
  services().sound.takePlayed();
  m->bigWinAnim->setTrigger("Open");
  m->TweenMoney(m->money + 1000);
  const auto played = services().sound.takePlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "coin_stream"), 1);
  advance(0.5);

  platform::DrawList list;
  platform::EstimatedTextMetrics metrics;
  platform::ui::buildDrawList(scene(), list, metrics);
  const platform::PictureRef title = scene().root().findDescendant("BigWinTitle")->get<platform::ui::UiImage>()->picture;
  // Commands later in the list draw over earlier ones, so the last coin is compared with the first
  // picture of the panel's title. The -1 means not found; the asserts rule it out first, since a
  // missing coin would otherwise pass the comparison.
  int lastCoin = -1, panel = -1;
  for (int i = 0; i < static_cast<int>(list.commands.size()); ++i) {
    const auto& c = list.commands[static_cast<size_t>(i)];
    if (c.kind != platform::DrawCommand::Kind::Picture) continue;
    if (c.picture == coin) lastCoin = i;
    if (c.picture == title && panel < 0) panel = i;
  }
  ASSERT_GE(lastCoin, 0) << "coins in flight";
  ASSERT_GE(panel, 0) << "the big-win panel open";
  EXPECT_LT(lastCoin, panel);

  // Above the reels and the bars, so that the player sees them reach the balance.
  platform::Node& canvas = *fly->node().parent();
  EXPECT_EQ(fly->node().siblingIndex(), m->mainGame->siblingIndex() + 1);
  // Sibling indexes compare only under one parent, so the check above needs this one.
  EXPECT_EQ(m->mainGame->parent(), &canvas);
}

}  // namespace
