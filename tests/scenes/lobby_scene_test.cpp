#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/node.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "scene_checks.h"
#include "scenes/scenes.h"
#include "shell/load_resources.h"
#include "shell/lobby_manager.h"
#include "support/engine_fixture.h"

namespace {

class Lobby : public testing_support::EngineFixture {
 protected:
  platform::ui::UiSystem ui;

  void SetUp() override {
    soundBackend->registerClip("button_click", 0.2);
    game::registerScenes(engine->scenes());
    ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
  }

  platform::Node& node(const std::string& name) {
    platform::Node* n = scene().root().findDescendant(name);
    if (!n) throw std::runtime_error("no node " + name);
    return *n;
  }
};

TEST_F(Lobby, TheLobbyAndTheThreeMachinesAreRegistered) {
  EXPECT_EQ(engine->scenes().sceneNames(),
            (std::vector<std::string>{"Game", "Game2", "Game3", "Lobby"}));
}

struct Card {
  const char* button;
  const char* title;
  const char* art;
  const char* opens;
};
constexpr Card kCards[] = {
    {"Machine1Button", "Pharaoh's Gold", "card_game2", "Game2"},
    {"Machine2Button", "Ocean Riches", "card_game3", "Game3"},
    {"Machine3Button", "Fruit Fiesta", "card_game", "Game"},
};

TEST_F(Lobby, EachCardShowsItsMachinesArtAndName) {
  for (const Card& c : kCards) {
    SCOPED_TRACE(c.button);
    platform::Node& card = node(c.button);
    EXPECT_EQ(scenes_test::pictureStem(card), c.art);
    auto* name = card.getInChildren<platform::ui::Label>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), c.title);
  }
}

TEST_F(Lobby, ClickingACardPlaysTheClickAndOpensItsMachine) {
  for (const Card& c : kCards) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
    services().sound.takePlayed();
    ASSERT_TRUE(ui.clickByName(scene(), c.button));
    EXPECT_EQ(services().sound.takePlayed(), std::vector<std::string>{"button_click"});
    frame();
    EXPECT_EQ(scene().name(), c.opens);
  }
}

TEST_F(Lobby, EveryPictureIsFound) {
  EXPECT_EQ(scenes_test::missingPictures(scene()), std::vector<std::string>{});
}

TEST_F(Lobby, PreloadsTheInterfaceAndEveryMachinesArt) {
  auto* preload = scene().root().getInChildren<game::LoadResources>();
  ASSERT_NE(preload, nullptr);
  const std::vector<std::string> expected{"art/ui", "art/machines/Game2", "art/machines/Game3",
                                          "art/machines/Game"};
  EXPECT_EQ(preload->resourcePath, expected);
  for (const auto& loaded : preload->loaded()) {
    SCOPED_TRACE(loaded.path);
    EXPECT_GT(loaded.pictures, 0u);
  }
}

struct KeyCase {
  platform::Key key;
  bool quits;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << platform::keyName(c.key); }

class LobbyKeys : public Lobby, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LobbyKeys, OnlyTheBackKeyQuits) {
  platform::InputEvent e;
  e.kind = platform::InputEvent::Kind::KeyDown;
  e.key = GetParam().key;
  engine->input().push(e);
  frame();
  EXPECT_EQ(services().app.quitRequested(), GetParam().quits);
  EXPECT_FALSE(engine->scenes().loadPending());
  EXPECT_EQ(scene().name(), "Lobby");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LobbyKeys,
    ::testing::Values(KeyCase{platform::Key::Escape, true}, KeyCase{platform::Key::Space, false},
                      KeyCase{platform::Key::Enter, false},
                      KeyCase{platform::Key::Backspace, false},
                      KeyCase{platform::Key::Home, false}),
    [](const ::testing::TestParamInfo<KeyCase>& param) {
      return std::string(platform::keyName(param.param.key));
    });

}  // namespace
