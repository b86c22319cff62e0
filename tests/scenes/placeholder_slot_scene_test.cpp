/*
 * Loads three machine scenes in turn and checks what a player sees on each: its own background
 * picture, its title and a lobby button that leads back to the lobby. One table of expected values
 * drives both tests, so a machine is covered by adding a row. The fixture registers the scenes in
 * SetUp, because the tests load them by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "scene_checks.h"
#include "scenes/scenes.h"
#include "support/engine_fixture.h"

namespace {

class Placeholder : public testing_support::EngineFixture {
 protected:
  platform::ui::UiSystem ui;
  void SetUp() override { game::registerScenes(engine->scenes()); }
};

struct Machine {
  const char* scene;
  const char* title;
  const char* background;  // its picture's path under the assets folder
};
constexpr Machine kMachines[] = {
    {"Game", "Fruit Fiesta", "art/machines/Game/background1.svg"},
    {"Game2", "Pharaoh's Gold", "art/machines/Game2/background1.svg"},
    {"Game3", "Ocean Riches", "art/machines/Game3/background1.svg"},
};

TEST_F(Placeholder, ShowsTheMachinesBackgroundAndName) {
  for (const Machine& m : kMachines) {
    SCOPED_TRACE(m.scene);
    ASSERT_TRUE(engine->scenes().loadNow(m.scene));
    platform::Node* background = scene().root().findDescendant("Background");
    ASSERT_NE(background, nullptr);
    auto* image = background->get<platform::ui::UiImage>();
    // The component can exist without a picture, and the next line reads through both pointers.
    ASSERT_TRUE(image && image->picture);
    EXPECT_EQ(image->picture->source, services().resources.root() / m.background);
    platform::Node* title = scene().root().findDescendant("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get<platform::ui::Label>()->text(), m.title);
    EXPECT_EQ(scenes_test::missingPictures(scene()), std::vector<std::string>{});
  }
}

TEST_F(Placeholder, TheLobbyButtonGoesBackToTheLobby) {
  for (const Machine& m : kMachines) {
    SCOPED_TRACE(m.scene);
    ASSERT_TRUE(engine->scenes().loadNow(m.scene));
    ASSERT_TRUE(ui.clickByName(scene(), "LobbyButton"));
    // The click is followed by one frame, and only then is the current scene's name read.
    frame();
    EXPECT_EQ(scene().name(), "Lobby");
  }
}

}  // namespace
