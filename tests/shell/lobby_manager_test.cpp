#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/input.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "shell/load_button.h"
#include "shell/lobby_manager.h"
#include "shell/test_buttom.h"
#include "slot/machine_list.h"
#include "support/engine_fixture.h"

using game::LoadButton;
using game::LobbyManager;
using game::TestButtom;

namespace {

// An empty scene holding the shell's button targets, with the machine scenes registered as
// empty scenes so that a load can be seen to happen. The manager knows the machines in the
// lobby order of the shipped data files, as the lobby gives it them.
class ShellTargets : public testing_support::EngineFixture {
 public:
  LobbyManager* manager = nullptr;
  LoadButton* loadButton = nullptr;
  TestButtom* testButtom = nullptr;

  void SetUp() override {
    for (const char* name : {"Lobby", "Game", "Game2", "Game3", "Game4"})
      engine->scenes().registerScene(name, [](platform::Scene&) {});
    platform::Node& n = emptyScene("Start").root().createChild("Targets");
    manager = &n.add<LobbyManager>();
    for (const game::MachineData& m : game::loadMachineList(services().resources.root()))
      manager->machines.push_back(m.scene);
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
        LoadCase{"LoadPlace4", [](ShellTargets& f) { f.manager->LoadPlace(4); }, "Game4"},
        LoadCase{"Sceneload", [](ShellTargets& f) { f.loadButton->Sceneload(); }, "Game"},
        LoadCase{"IveBeenClicked", [](ShellTargets& f) { f.testButtom->IveBeenClicked(); },
                 "Game"}),
    [](const ::testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.call); });

// The named operations follow the places, whatever machines the data puts there.
TEST_F(ShellTargets, EachNumberedLoadOpensTheMachineInItsPlace) {
  const std::vector<std::string> places{"Game3", "Game4", "Game2", "Game"};
  const std::vector<std::pair<void (LobbyManager::*)(), const char*>> loads{
      {&LobbyManager::LoadGame1, "Game3"}, {&LobbyManager::LoadGame2, "Game4"}, {&LobbyManager::LoadGame3, "Game2"}};
  for (const auto& [load, opens] : loads) {
    SCOPED_TRACE(opens);
    LobbyManager& lobby = emptyScene("Start").root().createChild("Targets").add<LobbyManager>();
    lobby.machines = places;
    (lobby.*load)();
    frame();
    EXPECT_EQ(scene().name(), opens);
  }
}

TEST_F(ShellTargets, APlaceWithoutAMachineOpensNothing) {
  manager->machines = {"Game2", "Game3"};
  for (int place : {0, -1, 3, 4}) {
    SCOPED_TRACE(place);
    manager->LoadPlace(place);
    EXPECT_FALSE(engine->scenes().loadPending());
  }
  manager->LoadGame3();
  frame();
  EXPECT_EQ(scene().name(), "Start");
}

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
