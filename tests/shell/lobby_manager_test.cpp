#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/input.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "shell/load_button.h"
#include "shell/lobby_manager.h"
#include "shell/test_buttom.h"
#include "support/engine_fixture.h"

using game::LoadButton;
using game::LobbyManager;
using game::TestButtom;

namespace {

// An empty scene holding the shell's button targets, with the machine scenes registered as
// empty scenes so that a load can be seen to happen.
class ShellTargets : public testing_support::EngineFixture {
 public:
  LobbyManager* manager = nullptr;
  LoadButton* loadButton = nullptr;
  TestButtom* testButtom = nullptr;

  void SetUp() override {
    for (const char* name : {"Lobby", "Game", "Game2", "Game3"})
      engine->scenes().registerScene(name, [](platform::Scene&) {});
    platform::Node& n = emptyScene("Start").root().createChild("Targets");
    manager = &n.add<LobbyManager>();
    loadButton = &n.add<LoadButton>();
    testButtom = &n.add<TestButtom>();
  }

  void press(platform::Key key) {
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::KeyDown;
    e.key = key;
    engine->input().push(e);
  }
};

struct LoadCase {
  const char* call;
  std::function<void(ShellTargets&)> run;
  const char* scene;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.call; }

class ShellLoads : public ShellTargets, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ShellLoads, LoadsItsSceneAtTheEndOfTheFrame) {
  GetParam().run(*this);
  EXPECT_EQ(scene().name(), "Start");
  frame();
  EXPECT_EQ(scene().name(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ShellLoads,
    ::testing::Values(
        LoadCase{"LoadGame1", [](ShellTargets& f) { f.manager->LoadGame1(); }, "Game2"},
        LoadCase{"LoadGame2", [](ShellTargets& f) { f.manager->LoadGame2(); }, "Game3"},
        LoadCase{"LoadGame3", [](ShellTargets& f) { f.manager->LoadGame3(); }, "Game"},
        LoadCase{"Sceneload", [](ShellTargets& f) { f.loadButton->Sceneload(); }, "Game"},
        LoadCase{"IveBeenClicked", [](ShellTargets& f) { f.testButtom->IveBeenClicked(); },
                 "Game"}),
    [](const ::testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.call); });

TEST_F(ShellTargets, EscapeHeldSinceAnEarlierFrameDoesNotQuit) {
  // The key goes down while no manager is in the scene; the manager only ever sees it held.
  emptyScene("Quiet");
  press(platform::Key::Escape);
  frame();
  scene().root().createChild("Manager").add<LobbyManager>();
  frame();
  EXPECT_TRUE(engine->input().keyHeld(platform::Key::Escape));
  EXPECT_FALSE(services().app.quitRequested());
}

}  // namespace
