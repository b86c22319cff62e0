/*
 * Pins down the order in which a scene calls its components' lifecycle hooks. Recorder components
 * append tagged entries to one log owned by the fixture; the tests build nodes, step frames and
 * compare the log, so a missing, extra or misplaced call fails. Awake and onEnable run as soon as
 * a component is added to an active node, unless construction is deferred, while start and the
 * updates wait for frames. Destroying a node takes effect at the end of a frame, or with the
 * scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "support/scene_fixture.h"

using platform::Component;
using platform::Node;

namespace {

using Log = std::vector<std::string>;

// Writes every lifecycle call, prefixed with its tag, into a shared log.
class Recorder : public Component {
 public:
  Recorder(Log& log, std::string tag) : log_(log), tag_(std::move(tag)) {}

 protected:
  void awake() override { put("awake"); }
  void onEnable() override { put("onEnable"); }
  void start() override { put("start"); }
  void update(float) override { put("update"); }
  void lateUpdate(float) override { put("lateUpdate"); }
  void onDisable() override { put("onDisable"); }
  void onDestroy() override { put("onDestroy"); }

 private:
  void put(const char* what) { log_.push_back(tag_ + "." + what); }
  Log& log_;
  std::string tag_;
};

class Lifecycle : public testing_support::SceneFixture {
 protected:
  Log log;
};

TEST_F(Lifecycle, RunsInOrderAcrossFramesAndDestroy) {
  Node& n = root().createChild("A");
  n.add<Recorder>(log, "A");
  EXPECT_EQ(log, (Log{"A.awake", "A.onEnable"}));
  frame();
  frame();
  // Destroying only marks the node: the third frame still gives it update and lateUpdate, and
  // onDisable and onDestroy follow after them.
  n.destroy();
  EXPECT_TRUE(n.destroyPending());
  frame();
  EXPECT_EQ(log, (Log{"A.awake", "A.onEnable", "A.start", "A.update", "A.lateUpdate",
                      "A.update", "A.lateUpdate", "A.update", "A.lateUpdate", "A.onDisable",
                      "A.onDestroy"}));
  EXPECT_EQ(root().find("A"), nullptr);
}

TEST_F(Lifecycle, ConstructDefersAwakeUntilTheWholeSubtreeIsBuilt) {
  // Inside the callback the add does not awaken A at once, so "built A" is logged first; the hooks
  // then run parent before child.
  scene->construct([&] {
    Node& a = root().createChild("A");
    a.add<Recorder>(log, "A");
    log.push_back("built A");
    a.createChild("B").add<Recorder>(log, "B");
  });
  EXPECT_EQ(log, (Log{"built A", "A.awake", "A.onEnable", "B.awake", "B.onEnable"}));
}

TEST_F(Lifecycle, EveryAwakeOfAFrameComesBeforeAnyStart) {
  root().createChild("A").add<Recorder>(log, "A");
  root().createChild("B").add<Recorder>(log, "B");
  frame();
  // Each start is followed directly by that component's own update, so A.update precedes B.start;
  // lateUpdate is a separate pass after both.
  EXPECT_EQ(log, (Log{"A.awake", "A.onEnable", "B.awake", "B.onEnable", "A.start", "A.update",
                      "B.start", "B.update", "A.lateUpdate", "B.lateUpdate"}));
}

TEST_F(Lifecycle, InactiveNodeWaitsForActivationToAwake) {
  Node& n = root().createChild("A");
  n.setActive(false);
  n.add<Recorder>(log, "A");
  frame();
  EXPECT_TRUE(log.empty());
  n.setActive(true);
  EXPECT_EQ(log, (Log{"A.awake", "A.onEnable"}));
  frame();
  EXPECT_EQ(log.size(), 5u);  // start, update, lateUpdate
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndStopsUpdates) {
  Node& parent = root().createChild("P");
  Node& child = parent.createChild("C");
  child.add<Recorder>(log, "C");
  frame();
  log.clear();
  // The child keeps its own active flag and is only switched off through its parent. Switching
  // back on gives onEnable without a second awake or start.
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  frame();
  EXPECT_EQ(log, (Log{"C.onDisable"}));
  parent.setActive(true);
  frame();
  EXPECT_EQ(log, (Log{"C.onDisable", "C.onEnable", "C.update", "C.lateUpdate"}));
}

TEST_F(Lifecycle, AComponentMadeDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    Log* log;
    bool done = false;
    void update(float) override {
      // Without the flag the second frame would add another child and more log entries.
      if (done) return;
      done = true;
      node().createChild("Late").add<Recorder>(*log, "L");
    }
  };
  root().createChild("S").add<Spawner>().log = &log;
  frame();
  EXPECT_EQ(log, (Log{"L.awake", "L.onEnable"}));
  frame();
  EXPECT_EQ(log, (Log{"L.awake", "L.onEnable", "L.start", "L.update", "L.lateUpdate"}));
}

TEST_F(Lifecycle, DisablingAComponentSkipsItButKeepsTheNode) {
  Node& n = root().createChild("A");
  auto& r = n.add<Recorder>(log, "A");
  frame();
  log.clear();
  r.setEnabled(false);
  frame();
  r.setEnabled(true);
  EXPECT_EQ(log, (Log{"A.onDisable", "A.onEnable"}));
}

TEST_F(Lifecycle, DestroyingAParentAndItsChildInOneFrameTearsDownOnce) {
  Node& parent = root().createChild("P");
  parent.add<Recorder>(log, "P");
  Node& child = parent.createChild("C");
  child.add<Recorder>(log, "C");
  // The child is marked by itself and again through its parent, yet its teardown must appear once,
  // before the parent's.
  child.destroy();
  parent.destroy();
  log.clear();
  frame();
  EXPECT_EQ(log, (Log{"P.start", "P.update", "C.start", "C.update", "P.lateUpdate",
                      "C.lateUpdate", "C.onDisable", "C.onDestroy", "P.onDisable",
                      "P.onDestroy"}));
  EXPECT_EQ(root().childCount(), 0u);
}

TEST_F(Lifecycle, DestroyAfterDelayWaitsForTheDeadline) {
  Node& n = root().createChild("Coin");
  n.destroy(0.5);
  // Stops one sixtieth of a second short of the deadline, so the single frame after it has to
  // carry the clock across.
  advance(0.5 - 1.0 / 60);
  EXPECT_NE(root().find("Coin"), nullptr);
  frame();
  EXPECT_EQ(root().find("Coin"), nullptr);
}

TEST_F(Lifecycle, SceneTeardownDestroysEveryComponent) {
  root().createChild("A").add<Recorder>(log, "A");
  Node& hidden = root().createChild("H");
  hidden.add<Recorder>(log, "H");
  // H awoke while active, so its onDisable happens here and clear() drops it from the log.
  hidden.setActive(false);
  log.clear();
  scene.reset();
  // A component that was awake but inactive is destroyed without a second onDisable.
  EXPECT_EQ(log, (Log{"A.onDisable", "A.onDestroy", "H.onDestroy"}));
}

}  // namespace
