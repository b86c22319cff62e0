/*
 * Checks the short coin effects and the timed removal of a node. Coins are spawned from a prefab
 * that attaches a probe, which writes each coin's birth, end time and landing place into a shared
 * list read after the flight. The drop effect is followed through its sprite, animator state and
 * title, and timed effects are checked just before and just after they are due.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/ui/sprite_renderer.h"
#include "shell/coin_drop.h"
#include "shell/coin_fly.h"
#include "shell/delay_destroy.h"
#include "support/engine_fixture.h"

namespace {

using platform::Node;
using platform::Vec3;

// Notes when and where a flown object ends.
struct Flight {
  double born = 0;
  // Stays at -1 while the coin is alive, which is how a coin still flying is recognised.
  double died = -1;
  Vec3 end{};
};

class FlightProbe : public platform::Component {
 public:
  // Shared ownership keeps the list alive for a probe destroyed after the fixture has let go of
  // its own handle.
  std::shared_ptr<std::vector<Flight>> log;
  // An index and not a pointer, because the list may move its elements as more coins are added.
  size_t index = 0;

 protected:
  void onDestroy() override {
    (*log)[index].died = scene().time().now;
    (*log)[index].end = node().worldPosition();
  }
};

class CoinFlyTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    emptyScene();
    Node& root = scene().root().createChild("Fly");
    fly = &root.add<game::CoinFly>();
    Node& start = scene().root().createChild("Start");
    start.setLocalPosition({-100, -50, 0});
    Node& end = scene().root().createChild("End");
    end.setLocalPosition({200, 300, 0});
    fly->startPos = &start;
    fly->endPos = &end;
    auto log = flights;
    auto* time = &services().time;
    // Runs for each coin spawned: the entry is added first, so the probe's index is the last one.
    // The list is captured by value and shares ownership with the fixture.
    fly->objFly = platform::makePrefab("Coin", [log, time](Node& n) {
      log->push_back({time->now});
      auto& probe = n.add<FlightProbe>();
      probe.log = log;
      probe.index = log->size() - 1;
    });
  }

  std::shared_ptr<std::vector<Flight>> flights = std::make_shared<std::vector<Flight>>();
  game::CoinFly* fly = nullptr;
};

TEST_F(CoinFlyTest, ARunSpawnsTwentyCoinsASecondThatLandOnTheEndMarker) {
  struct Case {
    float inTime;
    size_t coins;
  };
  for (const Case c : {Case{3, 61}, Case{5, 100}}) {
    SCOPED_TRACE(c.inTime);
    // Indexes start again from zero, which works only because no coin of the previous run is still
    // flying.
    flights->clear();
    const double t0 = services().time.now;
    fly->RunAnim(c.inTime);
    // Covers the spawning, the longest flight of half that time, and 0.2 s to spare: 3 + 1.5 + 0.2
    // = 4.7 s.
    advance(c.inTime + c.inTime * 0.5 + 0.2);
    ASSERT_EQ(flights->size(), c.coins);
    // Coins are 0.05 s apart, so the 61st is born 60 * 0.05 = 3 s into the run and the 100th at
    // 4.95 s.
    EXPECT_NEAR(flights->back().born - t0, (c.coins - 1) * 0.05, 1e-6);
    for (const Flight& f : *flights) {
      ASSERT_GE(f.died, 0) << "a coin still flying";
      // 0.5 to inTime / 2 seconds, landing within the frame the move ends and torn down then.
      EXPECT_GE(f.died - f.born, 0.5 - 1e-9);
      EXPECT_LE(f.died - f.born, c.inTime * 0.5 + 2.0 / 60);
      EXPECT_FLOAT_EQ(f.end.x, 200);
      EXPECT_FLOAT_EQ(f.end.y, 300);
    }
    EXPECT_EQ(scene().root().find("Fly")->childCount(), 0u);
  }
}

TEST_F(CoinFlyTest, CoinsStartNearTheStartMarkerAtTheGivenScale) {
  services().cosmeticRandom.script({-10.0, 10.0});  // the first coin's x and y offsets
  fly->scale = {2, 2, 1};
  fly->RunAnim(1);
  // The first coin exists as soon as RunAnim returns, without a frame. Its place is the start
  // marker plus the offsets: -100 - 10 = -110 and -50 + 10 = -40.
  Node& coin = *scene().root().find("Fly")->child(0);
  EXPECT_FLOAT_EQ(coin.worldPosition().x, -110);
  EXPECT_FLOAT_EQ(coin.worldPosition().y, -40);
  EXPECT_EQ(coin.localScale().x, 2);
}

TEST_F(CoinFlyTest, TheSoundPlaysOncePerRunAndNoneIsSilent) {
  fly->RunAnim(1);
  advance(1.2);
  // The first run has no sound set and must pass silently.
  EXPECT_TRUE(soundBackend->played().empty());
  fly->sound = soundBackend->registerClip("coins", 0.5);
  fly->RunAnim(1);
  advance(1.2);
  ASSERT_EQ(soundBackend->played().size(), 1u);
  EXPECT_EQ(soundBackend->played()[0].clip, "coins");
  EXPECT_FLOAT_EQ(soundBackend->played()[0].volume, 1);
}

TEST_F(CoinFlyTest, UpdatePosRunsFiveSecondsFromTheMarkers) {
  // The positions passed are far from both markers, yet the coins must land on the end marker.
  // Eight seconds cover 5 s of spawning and flights of up to 2.5 s.
  fly->UpdatePos({999, 999, 0}, {-999, -999, 0});
  advance(8);
  EXPECT_EQ(flights->size(), 100u);
  for (const Flight& f : *flights) EXPECT_FLOAT_EQ(f.end.x, 200);
}

class CoinDropTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override { emptyScene(); }

  Node& dropNode(bool withSprite) {
    Node& n = scene().root().createChild("Drop");
    if (withSprite) n.add<platform::ui::SpriteRenderer>();
    platform::AnimatorTable table;
    table.states = {{.name = "Idle"}, {.name = "CoinDrop"}, {.name = "Stop"}};
    animator = &n.add<platform::Animator>(table);
    drop = &n.add<game::CoinDrop>();
    title = &scene().root().createChild("Title");
    // Set before the frame below, since the title is hidden when the component starts.
    drop->fxTitleObject = title;
    frame();  // starts it: the title is hidden
    return n;
  }

  game::CoinDrop* drop = nullptr;
  platform::Animator* animator = nullptr;
  Node* title = nullptr;
};

TEST_F(CoinDropTest, ShowMotionShowsTheDropAndTitleForItsDelay) {
  Node& n = dropNode(true);
  auto* sprite = n.get<platform::ui::SpriteRenderer>();
  EXPECT_FALSE(title->activeSelf());
  // Switched off by hand, so that ShowMotion has to switch it on.
  sprite->setEnabled(false);

  drop->ShowMotion();
  EXPECT_TRUE(sprite->enabled());
  EXPECT_EQ(animator->currentState(), "CoinDrop");
  EXPECT_TRUE(title->activeSelf());
  // The checks at 0.95 s and 1.05 s enclose the one-second delay.
  advance(0.95);
  EXPECT_TRUE(sprite->enabled());
  EXPECT_TRUE(title->activeSelf());
  advance(0.1);
  EXPECT_FALSE(sprite->enabled());
  EXPECT_EQ(animator->currentState(), "Stop");
  EXPECT_FALSE(title->activeSelf());
}

TEST_F(CoinDropTest, WithoutASpriteNothingShows) {
  dropNode(false);
  drop->ShowMotion();
  // Without a sprite ShowMotion has no effect at all: the animator stays in its first state and
  // the title stays hidden.
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_FALSE(title->activeSelf());
}

TEST_F(CoinDropTest, WithoutATitleTheDropStillRuns) {
  Node& n = dropNode(true);
  drop->fxTitleObject = nullptr;
  drop->ShowMotion();
  advance(1.05);
  EXPECT_FALSE(n.get<platform::ui::SpriteRenderer>()->enabled());
}

class DelayDestroyTest : public testing_support::EngineFixture {};

TEST_F(DelayDestroyTest, RemovesItsNodeAfterTheDelay) {
  emptyScene();
  for (float delayTime : {2.0f, 0.5f}) {
    SCOPED_TRACE(delayTime);
    Node& n = scene().root().createChild("Doomed");
    auto& d = n.add<game::DelayDestroy>();
    // For 2 seconds the field is left alone, so that round checks the default delay.
    if (delayTime != 2.0f) d.delayTime = delayTime;
    frame();  // it starts here
    advance(delayTime - 0.05);
    EXPECT_NE(scene().root().find("Doomed"), nullptr);
    advance(0.1);
    EXPECT_EQ(scene().root().find("Doomed"), nullptr);
  }
}

}  // namespace
