/*
 * Loads the lobby and uses its fortune button and wheel panel as a player would, clicking nodes by
 * name and advancing time. SetUp registers the sounds and scenes before the first load, and
 * loadLobby runs a frame after loading. The tests then read layout bounds, label texts, animator
 * triggers, the stored coin count and the static instances, which must be null once another scene
 * replaces the lobby.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "features/fortune_wheel.h"
#include "features/fortune_wheel_config.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/trigger_log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"

namespace {

// The real lobby, with its fortune button and panel, on the engine's doubles.
class FortuneLobby : public testing_support::EngineFixture {
 protected:
  platform::ui::UiSystem ui;

  void SetUp() override {
    soundBackend->registerClip("button_click", 0.2);
    soundBackend->registerClip("wheel_tick", 0.05);
    game::registerScenes(engine->scenes());
    loadLobby();
  }
  void loadLobby() {
    ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
    frame();
  }
  // Throws on an unknown name, so the helpers below can use the reference unchecked and a failure
  // names the node.
  platform::Node& node(const std::string& name) {
    platform::Node* n = scene().root().findDescendant(name);
    if (!n) throw std::runtime_error("no node " + name);
    return *n;
  }
  platform::Rect bounds(const std::string& name) { return platform::ui::spaceOf(node(name)).bounds(); }
  std::string label(const std::string& name) { return node(name).get<platform::ui::Label>()->text(); }
  // Takes the whole trigger log, so entries for other nodes are lost too and a second call sees
  // only what was fired since.
  std::vector<std::string> triggersOn(const std::string& path) {
    std::vector<std::string> out;
    for (auto& t : engine->triggers().take())
      if (t.nodePath == path) out.push_back(t.trigger);
    return out;
  }
};

TEST_F(FortuneLobby, TheButtonSitsInTheTopRightCorner) {
  const platform::Rect r = bounds("FortuneButton");
  // The right edge belongs at 1280 - 24 = 1256, which with a width of 120 puts the left edge at
  // 1136.
  EXPECT_NEAR(r.x + r.w, 1280 - 24, 0.5f);
  EXPECT_NEAR(r.y, 24, 0.5f);
  EXPECT_NEAR(r.w, 120, 0.5f);
  EXPECT_NEAR(r.h, 120, 0.5f);
}

TEST_F(FortuneLobby, TheButtonOpensThePanelAndTheCloseButtonHidesIt) {
  EXPECT_FALSE(ui.clickByName(scene(), "FortuneSpinButton")) << "hidden, the panel takes no clicks";
  // Clears earlier triggers, so the exact comparison below sees just the panel's Show.
  engine->triggers().take();
  ASSERT_TRUE(ui.clickByName(scene(), "FortuneButton"));
  advance(0.5);
  EXPECT_EQ(triggersOn("FortuneCanvas/FortunePanel"), std::vector<std::string>{"Show"});
  EXPECT_TRUE(node("FortunePanel").visible());
  ASSERT_TRUE(ui.clickByName(scene(), "FortuneCloseButton"));
  advance(1);
  EXPECT_EQ(triggersOn("FortuneCanvas/FortunePanel"), std::vector<std::string>{"Hide"});
  EXPECT_FALSE(node("FortunePanel").visible());
  EXPECT_FALSE(ui.clickByName(scene(), "FortuneSpinButton"));
}

TEST_F(FortuneLobby, TheRingOfLightsStaysOnTheScreenAndClearsTheBannerBelow) {
  // The house banner is 90 px tall, 12 px above the bottom edge, on a canvas over the lobby's.
  constexpr float kBannerTop = 720 - 12 - 90;
  platform::Node& lights = node("Lights");
  for (size_t i = 0; i < lights.childCount(); ++i) {
    platform::Node& light = *lights.child(i);
    if (!light.activeSelf()) continue;  // the gap's places
    SCOPED_TRACE(light.name());
    const platform::Rect r = platform::ui::spaceOf(light).bounds();
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, 1280);
    // The banner's top is at 720 - 12 - 90 = 618 and y grows downwards, so a light's lower edge
    // must stay below that number.
    EXPECT_LT(r.y + r.h, kBannerTop);
  }
}

TEST_F(FortuneLobby, ASpinPaysAndItsCoinsAreThereWhenTheLobbyLoadsAgain) {
  ASSERT_TRUE(ui.clickByName(scene(), "FortuneButton"));
  advance(0.5);
  EXPECT_EQ(label("FortuneCoinsLabel"), "3,000");
  // Scripted before the click, so the spin's draw is fixed and the payout known.
  services().random.script({6});  // sector 6 pays 800
  ASSERT_TRUE(ui.clickByName(scene(), "FortuneSpinButton"));
  advance(8);
  // 3,000 + 800 would be 3,800; the 300 missing is the price of the spin.
  EXPECT_EQ(label("FortuneCoinsLabel"), "3,500");
  EXPECT_EQ(settings->getInt("COINS_COUNT"), 3500);
  // After a second load the label and the wheel must both show the saved total, not the starting
  // 3,000.
  loadLobby();
  EXPECT_EQ(label("FortuneCoinsLabel"), "3,500");
  EXPECT_EQ(game::FortuneWheel::Instance->Coins(), 3500);
}

TEST_F(FortuneLobby, TheWheelsLabelsShowTheirTextLiterally) {
  for (const char* name : {"FortuneCoinsLabel", "FortuneSelectedLabel"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(node(name).get<platform::ui::Label>()->richText());
  }
}

TEST_F(FortuneLobby, TheWheelAndItsConfigurationAreUnreachableOnceTheLobbyGoes) {
  ASSERT_NE(game::FortuneWheel::Instance, nullptr);
  ASSERT_NE(game::FortuneWheelConfig::Instance, nullptr);
  // Replacing the lobby destroys its components, so a static pointer left set would dangle; both
  // must already be null here.
  ASSERT_TRUE(engine->scenes().loadNow("Game"));
  EXPECT_EQ(game::FortuneWheel::Instance, nullptr);
  EXPECT_EQ(game::FortuneWheelConfig::Instance, nullptr);
}

}  // namespace
