#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "evaluation/fairy_controller.h"
#include "features/bonus_controller.h"
#include "features/experience.h"
#include "features/poker_controller.h"
#include "features/wheel_controller.h"
#include "online/ranking_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "scenes/scenes.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "support/engine_fixture.h"

namespace {

// Sits under a controller's node: a scene tears a node's components down before its
// children, so this runs after the controller's own onDestroy and before any memory goes,
// just as another component's clean-up would.
class InstanceProbe : public platform::Component {
 public:
  std::function<const void*()> instance;
  const void** seen = nullptr;

 protected:
  void onDestroy() override { *seen = instance(); }
};

struct Controller {
  const char* name;
  std::function<platform::Component*()> instance;
};

class Instances : public testing_support::EngineFixture {};

TEST_F(Instances, NoControllerIsReachableOnceItsSceneIsBeingTornDown) {
  const std::vector<Controller> controllers{
      {"SlotMachine", [] { return game::SlotMachine::Instance; }},
      {"PayTable", [] { return game::PayTable::Instance; }},
      {"WheelController", [] { return game::WheelController::Instance; }},
      {"BonusController", [] { return game::BonusController::Instance; }},
      {"PokerController", [] { return game::PokerController::Instance; }},
      {"Experience", [] { return game::Experience::Instance; }},
      {"FairyController", [] { return game::FairyController::Instance; }},
      {"RankingController", [] { return game::RankingController::Instance; }},
  };
  game::registerScenes(engine->scenes());
  for (const char* machine : {"Game", "Game3"}) {
    ASSERT_TRUE(engine->scenes().loadNow(machine));
    frame();
    std::vector<const void*> seen(controllers.size(), nullptr);
    std::vector<std::string> present;
    for (size_t i = 0; i < controllers.size(); ++i) {
      platform::Component* c = controllers[i].instance();
      if (!c) continue;  // this machine has no such controller (the wheel or the chests)
      present.push_back(controllers[i].name);
      auto& probe = c->node().createChild("Probe").add<InstanceProbe>();
      probe.instance = [get = controllers[i].instance]() -> const void* { return get(); };
      probe.seen = &seen[i];
      seen[i] = c;  // overwritten by the probe as the scene goes
    }
    EXPECT_GE(present.size(), 6u) << machine;
    ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
    for (size_t i = 0; i < controllers.size(); ++i)
      EXPECT_EQ(seen[i], nullptr) << machine << ": " << controllers[i].name << " still reachable";
  }
}

}  // namespace
