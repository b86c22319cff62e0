#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/input.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "scene_checks.h"
#include "support/slot_fixture.h"

namespace {

class SlotScene : public testing_support::SlotFixture {
 public:
  platform::ui::UiSystem ui;
  void SetUp() override {}  // each test opens the machine it needs
};

const std::vector<std::string> kMachines = scenes_test::machineScenes();

TEST_F(SlotScene, EveryMachineHasItsControlsArtAndReels) {
  for (const std::string& name : kMachines) {
    SCOPED_TRACE(name);
    open(name);
    for (const char* node : {"SpinButton", "AutoSpinButton", "LinePlus", "LineMinus", "BetPlus",
                             "BetMinus", "RiskButton", "LobbyButton", "MoneyLabel", "LineLabel",
                             "LineBetLabel", "BetLabel", "WinLabel", "FreeSpinsLabel"})
      EXPECT_NE(scene().root().findDescendant(node), nullptr) << node;
    EXPECT_EQ(scenes_test::missingPictures(scene()), std::vector<std::string>{});
    for (auto& pay : m->payTable->settingPays) EXPECT_TRUE(pay.sprite) << pay.name;
    // Reel 3 of the arena carries the names the machine gives it, tiles in slot order.
    platform::Node* reel = scene().root().findPath("SlotMachine/Base003/Line003");
    ASSERT_NE(reel, nullptr);
    for (int s = 0; s < 7; ++s)
      EXPECT_EQ(&m->lineList[2]->items[static_cast<size_t>(s)]->node(),
                reel->find("Tile00" + std::to_string(s + 1)));
    EXPECT_TRUE(m->butSpin->activeSelf());
    EXPECT_FALSE(m->butAutoSpin->activeSelf());
  }
}

TEST_F(SlotScene, TheLobbyButtonGoesBack) {
  open("Game3");
  ASSERT_TRUE(ui.clickByName(scene(), "LobbyButton"));
  frame();
  EXPECT_EQ(scene().name(), "Lobby");
}

TEST_F(SlotScene, SpaceSpinsAsTheSpinButtonDoes) {
  open("Game");
  scriptSpin(0.5f, symbol("cherry"));  // a plain spin: no feature holds the buttons after it
  engine->input().push({platform::InputEvent::Kind::KeyDown, {}, 0, platform::Key::Space, ""});
  frame();
  EXPECT_EQ(m->totalSpin, 1);
  EXPECT_FALSE(m->isInput);
  // The controls lock while the reels roll and come back with the evaluation.
  EXPECT_FALSE(scene().root().findDescendant("BetPlus")->get<platform::ui::Button>()->interactable());
  advance(4);
  EXPECT_TRUE(scene().root().findDescendant("BetPlus")->get<platform::ui::Button>()->interactable());
  EXPECT_TRUE(m->butSpin->get<platform::ui::Button>()->interactable());
}

}  // namespace
