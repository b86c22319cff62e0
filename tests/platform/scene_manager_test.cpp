/*
 * Registers two scenes whose builders and Marker components write to one shared log, so a test can
 * read the order of building, awaking, updating and destroying from a single list. SetUp only
 * registers the builders, so the tests load a scene themselves. loadNow swaps at once, while load
 * leaves the current scene in place until the end of the next step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/scene_manager.h"

using platform::Component;
using platform::Node;
using platform::Scene;
using platform::SceneManager;

namespace {

struct Marker : Component {
  std::vector<std::string>* log;
  std::string tag;
  void awake() override { log->push_back(tag + " awake"); }
  void update(float) override { log->push_back(tag + " update"); }
  void onDestroy() override { log->push_back(tag + " destroyed"); }
};

class Scenes : public ::testing::Test {
 public:
  // Members die in reverse order, so scenes goes first and a Marker destroyed with it still finds
  // the log alive.
  platform::FrameTime time;
  std::vector<std::string> log;
  SceneManager scenes{time, nullptr};

  void SetUp() override {
    for (const char* name : {"Lobby", "Game"}) {
      scenes.registerScene(name, [this, name](Scene& s) {
        // The fields are set after add returns, so awake must not run inside add: it would write
        // through an unset log pointer.
        auto& m = s.root().createChild("Controller").add<Marker>();
        m.log = &log;
        m.tag = name;
        log.push_back(std::string(name) + " built");
      });
    }
  }
  void TearDown() override {
    // A test's onLoaded may capture the test body's locals, which are gone by now.
    scenes.onLoaded = nullptr;
    // Loading calls onLoaded, so this has to come after the callback is cleared.
    scenes.loadNow("Lobby");
  }
};

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrame) {
  ASSERT_TRUE(scenes.loadNow("Lobby"));
  // The builder runs before any awake of the scene.
  EXPECT_EQ(log, (std::vector<std::string>{"Lobby built", "Lobby awake"}));
  log.clear();

  EXPECT_TRUE(scenes.load("Game"));
  EXPECT_EQ(scenes.current()->name(), "Lobby");
  // Lobby still gets its update in this step, and is destroyed before Game is built.
  scenes.step(1.0f / 60);
  EXPECT_EQ(scenes.current()->name(), "Game");
  EXPECT_EQ(log, (std::vector<std::string>{"Lobby update", "Lobby destroyed", "Game built",
                                           "Game awake"}));
}

TEST_F(Scenes, UnknownSceneIsRefusedAndNothingChanges) {
  scenes.loadNow("Lobby");
  EXPECT_FALSE(scenes.load("Nowhere"));
  EXPECT_FALSE(scenes.loadNow("Nowhere"));
  EXPECT_FALSE(scenes.loadPending());
  scenes.step(1.0f / 60);
  EXPECT_EQ(scenes.current()->name(), "Lobby");
  EXPECT_EQ(scenes.sceneNames(), (std::vector<std::string>{"Game", "Lobby"}));
}

TEST_F(Scenes, OnLoadedSeesTheNewScene) {
  std::string seen;
  scenes.onLoaded = [&](Scene& s) { seen = s.name(); };
  scenes.loadNow("Game");
  EXPECT_EQ(seen, "Game");
}

}  // namespace
