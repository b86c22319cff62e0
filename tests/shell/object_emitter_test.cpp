/*
 * Plays an ObjectEmitter through simulated frames and checks when it launches objects, how they
 * fly and when they are gone. The fixture's prefab writes the scene time of each launch to a
 * shared list, which the tests compare with the emitter's count and duration. Launched objects are
 * children of the emitter's node, so its child count tells how many are still in flight.
 */
#include "shell/object_emitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "support/engine_fixture.h"

namespace {

using platform::Node;

class ObjectEmitterTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    emptyScene();
    Node& n = scene().root().createChild("Burst");
    emitter = &n.add<game::ObjectEmitter>();
    // The prefab's callback keeps its own share of the list, and reads the clock through a pointer
    // so that each launch records its own time.
    auto log = launches;
    auto* time = &services().time;
    emitter->prefab = platform::makePrefab("Piece", [log, time](Node&) { log->push_back(time->now); });
  }

  size_t flying() { return scene().root().find("Burst")->childCount(); }

  std::shared_ptr<std::vector<double>> launches = std::make_shared<std::vector<double>>();
  game::ObjectEmitter* emitter = nullptr;
};

TEST_F(ObjectEmitterTest, LaunchesExactlyTheCountEvenlyOverTheDuration) {
  struct Case {
    float duration;
    int32_t count;
  };
  // The jackpot's 250 over 10 s, more than one a frame, and everything at once.
  for (const Case c : {Case{10, 250}, Case{0.1f, 20}, Case{0, 5}}) {
    SCOPED_TRACE(testing::Message() << c.count << " over " << c.duration);
    launches->clear();
    emitter->duration = c.duration;
    emitter->count = c.count;
    const double t0 = services().time.now;
    emitter->Play();
    // The first leaves at once; with no duration, all of them.
    EXPECT_EQ(launches->size(), c.duration > 0 ? 1u : static_cast<size_t>(c.count));
    advance(c.duration + 0.1);
    ASSERT_EQ(launches->size(), static_cast<size_t>(c.count));
    EXPECT_FALSE(emitter->isPlaying());
    // The gaps are 10 / 250 = 0.04 s, 0.1 / 20 = 0.005 s (several to a 1/60 s frame) and 0 s.
    const double gap = c.duration / c.count;
    for (size_t k = 0; k < launches->size(); ++k) {
      // Object k leaves on the first frame at or after k * gap.
      EXPECT_GE((*launches)[k] - t0, k * gap - 1e-6) << k;
      EXPECT_LT((*launches)[k] - t0, k * gap + 1.0 / 60 + 1e-6) << k;
    }
    advance(emitter->flightTime + 0.1);
    // This also leaves the node empty for the next case.
    EXPECT_EQ(flying(), 0u) << "every object is gone after its flight";
    EXPECT_EQ(launches->size(), static_cast<size_t>(c.count));
  }
}

TEST_F(ObjectEmitterTest, ObjectsRiseAndFallBackOnAnArc) {
  emitter->count = 1;
  emitter->spreadDegrees = 0;
  emitter->Play();
  // Play launches the first object before returning, so child 0 exists without a frame having run.
  Node& piece = *scene().root().find("Burst")->child(0);
  float top = 0;
  for (int f = 0; f < 60; ++f) {
    frame();
    top = std::max(top, piece.localPosition().y);
  }
  EXPECT_GT(top, 1.5f);
  EXPECT_FLOAT_EQ(piece.localPosition().x, 0);
  EXPECT_LT(piece.localPosition().y, top);
}

TEST_F(ObjectEmitterTest, PlayAgainRestartsTheCountAndNoneOrNoPrefabLaunchesNothing) {
  emitter->count = 10;
  emitter->duration = 1;
  emitter->Play();
  advance(0.5);
  emitter->Play();
  advance(1.1);
  EXPECT_EQ(emitter->launched(), 10);
  // The gap is 0.1 s, so the second Play drops the four launches still due; launched() counts the
  // new burst alone.
  EXPECT_EQ(launches->size(), 6u + 10u);  // those due by 0.5 s (0 to 0.5), then a whole burst

  launches->clear();
  emitter->count = 0;
  emitter->Play();
  emitter->count = 10;
  emitter->prefab = nullptr;
  emitter->Play();
  advance(1.1);
  EXPECT_TRUE(launches->empty());
}

}  // namespace
