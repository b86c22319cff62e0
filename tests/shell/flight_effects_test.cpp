#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "shell/face_travel.h"
#include "shell/flight_trail.h"
#include "support/engine_fixture.h"

namespace {

using platform::Node;
using platform::Vec3;

// A flier with its picture as a child, moved by hand a fixed step a frame.
class Flier : public testing_support::EngineFixture {
 protected:
  Node* flier = nullptr;
  Node* picture = nullptr;
  Node* dust = nullptr;
  game::FlightTrail* trail = nullptr;

  void SetUp() override {
    emptyScene();
    dust = &scene().root().createChild("Dust");
    flier = &scene().root().createChild("Flier");
    picture = &flier->createChild("Picture");
    picture->add<game::FaceTravel>();
    trail = &flier->add<game::FlightTrail>();
    trail->layer = dust;
    trail->grain = platform::makePrefab("Grain", [](Node&) {});
    frame();
  }

  void fly(Vec3 step, double seconds) {
    for (uint64_t n = platform::VirtualClock::framesFor(seconds); n > 0; --n) {
      flier->setLocalPosition(flier->localPosition() + step);
      frame();
    }
  }
  float facing() const { return picture->localScale().x; }
};

TEST_F(Flier, ThePictureTurnsToFaceTheWayItFliesAndKeepsItOnAClimb) {
  struct Leg {
    const char* what;
    Vec3 step;
    float facing;
  };
  const Leg legs[] = {
      {"at rest it faces right", {0, 0, 0}, 1},
      {"flying left", {-6, 1, 0}, -1},
      {"climbing straight up", {0, 6, 0}, -1},
      {"flying right again", {5, -2, 0}, 1},
  };
  for (const Leg& leg : legs) {
    SCOPED_TRACE(leg.what);
    fly(leg.step, 0.5);
    EXPECT_FLOAT_EQ(facing(), leg.facing);
  }
  // The turn takes a moment: a frame after turning round it is not yet mirrored.
  fly({-6, 0, 0}, 1.0 / 60);
  EXPECT_GT(facing(), -1);
  EXPECT_LT(facing(), 1);
}

TEST_F(Flier, AJumpBackToItsRestingPlaceIsNoTravel) {
  flier->setLocalPosition({-900, 0, 0});
  frame();
  EXPECT_FLOAT_EQ(facing(), 1);
  EXPECT_EQ(dust->childCount(), 0u);
}

TEST_F(Flier, DustTrailsAFlightFadesAwayAndNeverTouchesTheGamesDraws) {
  engine->random().script({0.5, 0.25});
  fly({0, 0, 0}, 1);
  EXPECT_EQ(dust->childCount(), 0u);  // at rest: no dust
  fly({4, 0, 0}, 1);
  // About one grain every 0.05 s of travel, each living 0.9 s.
  EXPECT_GE(dust->childCount(), 16u);
  EXPECT_LE(dust->childCount(), 20u);
  fly({0, 0, 0}, trail->life + 0.05);
  EXPECT_EQ(dust->childCount(), 0u);
  EXPECT_EQ(engine->random().scriptedLeft(), 2u);
}

}  // namespace
