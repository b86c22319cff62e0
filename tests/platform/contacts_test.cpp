/*
 * Checks the plain overlap test between placed shapes, then the contacts that a ContactWorld
 * reports to listeners as nodes move, turn, scale or are switched off. The fixture puts the world
 * on a canvas node, and collider() hangs nodes below it that carry a Collider2D and a Recorder.
 * Tests change the nodes, call frame() to let the world notice, and then read what the recorders
 * heard. The last test leaves the canvas out and steps a world of its own directly.
 */
#include "platform/device/contacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/place.h"
#include "support/scene_fixture.h"

namespace {

using platform::Collider2D;
using platform::PlacedShape;
using platform::Vec2;

// Leaves the circle flag alone and so relies on a PlacedShape being a circle by default; box() has
// to clear it.
PlacedShape circle(Vec2 c, float r) {
  PlacedShape s;
  s.centre = c;
  s.radius = r;
  return s;
}

PlacedShape box(Vec2 c, Vec2 half, float degrees = 0) {
  PlacedShape s;
  s.circle = false;
  s.centre = c;
  s.half = half;
  const float r = degrees * 3.14159265f / 180;
  s.axisX = {std::cos(r), std::sin(r)};
  s.axisY = {-std::sin(r), std::cos(r)};
  return s;
}

struct OverlapCase {
  const char* name;
  PlacedShape a, b;
  bool meet;
};

TEST(Overlap, ShapesMeetExactlyWhereTheirGeometrySays) {
  // Touching counts as meeting: two circles of radius 1 with centres 2 apart do meet. For the box
  // corner, the centre {1.8, 1.8} lies 0.8 * sqrt(2), about 1.13, from the corner {1, 1}, which is
  // more than the radius. For the turned boxes, the centres are about 3.11 apart along the
  // diagonal, where the boxes reach only 1 and 1.41.
  const OverlapCase cases[] = {
      {"circles apart", circle({0, 0}, 1), circle({2.1f, 0}, 1), false},
      {"circles touching", circle({0, 0}, 1), circle({2, 0}, 1), true},
      {"circle inside circle", circle({0, 0}, 5), circle({1, 1}, 1), true},
      // Inside the box's bounding square but outside its rounded-off corner.
      {"circle near a box corner", circle({1.8f, 1.8f}, 1), box({0, 0}, {1, 1}), false},
      {"circle on a box side", circle({1.9f, 0}, 1), box({0, 0}, {1, 1}), true},
      {"circle in a turned box", circle({0, 1.8f}, 0.3f), box({0, 0}, {2, 0.5f}, 90), true},
      {"circle beside a turned box", circle({1.8f, 0}, 0.3f), box({0, 0}, {2, 0.5f}, 90), false},
      // Their bounding boxes overlap; only a separating axis of the turned box tells them apart.
      {"boxes apart on a turned axis", box({0, 0}, {1, 1}, 45), box({2.2f, 2.2f}, {1, 1}), false},
      {"boxes crossing", box({0, 0}, {3, 0.2f}), box({0, 0}, {3, 0.2f}, 90), true},
      {"boxes edge to edge", box({0, 0}, {1, 1}), box({2, 0}, {1, 1}), true},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::overlaps(c.a, c.b), c.meet);
    // The answer must not depend on the order of the arguments, since a circle and a box may
    // arrive either way round.
    EXPECT_EQ(platform::overlaps(c.b, c.a), c.meet);
  }
}

// Records what its node's colliders heard, by the other node's name.
class Recorder : public platform::Component, public platform::ContactListener {
 public:
  // Kept in the order of the calls, with plus for enter and minus for exit, so a test can compare
  // the whole history at once.
  std::vector<std::string> heard;
  void onTriggerEnter(Collider2D& o) override { heard.push_back("trigger+" + o.node().name()); }
  void onTriggerExit(Collider2D& o) override { heard.push_back("trigger-" + o.node().name()); }
  void onCollisionEnter(Collider2D& o) override { heard.push_back("hit+" + o.node().name()); }
  void onCollisionExit(Collider2D& o) override { heard.push_back("hit-" + o.node().name()); }
};

class Contacts : public testing_support::SceneFixture {
 protected:
  platform::Node& canvas = root().createChild("Canvas");
  platform::ContactWorld& world = canvas.add<platform::ContactWorld>();

  Contacts() { canvas.add<platform::ui::Canvas>(); }

  // Builds a square node of twice the radius around the given point, under the canvas unless a
  // parent is passed. The recorder goes on the same node as the collider, because a listener hears
  // for its own node. Callers may still change the collider's fields before the next frame().
  Recorder& collider(const std::string& name, Vec2 at, Collider2D::Kind kind, float radius = 10,
                     platform::Node* parent = nullptr) {
    platform::Node& n = (parent ? *parent : canvas).createChild(name);
    platform::ui::place(n, platform::ui::Anchor::Center, at, {2 * radius, 2 * radius});
    auto& c = n.add<Collider2D>();
    c.kind = kind;
    c.radius = radius;
    return n.add<Recorder>();
  }
  void moveTo(Recorder& r, Vec2 at) { r.node().setLocalPosition({at.x, at.y, 0}); }
};

TEST_F(Contacts, ATriggerPassingABodyEntersOnceAndExitsOnceOnBothSides) {
  Recorder& area = collider("Area", {0, 0}, Collider2D::Kind::Trigger);
  Recorder& body = collider("Body", {-100, 0}, Collider2D::Kind::Body);
  frame();
  // Both radii are 10, so the shapes overlap while the centres are less than 20 apart, at least
  // for the frames from x = -15 to 15. Despite those many frames, one enter and one exit may be
  // heard.
  for (float x = -100; x <= 100; x += 5) {
    moveTo(body, {x, 0});
    frame();
  }
  EXPECT_EQ(area.heard, (std::vector<std::string>{"trigger+Body", "trigger-Body"}));
  EXPECT_EQ(body.heard, (std::vector<std::string>{"trigger+Area", "trigger-Area"}));
  EXPECT_EQ(world.contactCount(), 0u);
}

TEST_F(Contacts, TwoBodiesCollideAndTwoTriggersMeetAsTriggers) {
  Recorder& a = collider("A", {0, 0}, Collider2D::Kind::Body);
  Recorder& b = collider("B", {15, 0}, Collider2D::Kind::Body);
  Recorder& t = collider("T", {300, 0}, Collider2D::Kind::Trigger);
  Recorder& u = collider("U", {310, 0}, Collider2D::Kind::Trigger);
  frame();
  EXPECT_EQ(a.heard, std::vector<std::string>{"hit+B"});
  EXPECT_EQ(b.heard, std::vector<std::string>{"hit+A"});
  EXPECT_EQ(t.heard, std::vector<std::string>{"trigger+U"});
  EXPECT_EQ(u.heard, std::vector<std::string>{"trigger+T"});
  frame();
  EXPECT_EQ(a.heard.size(), 1u) << "a lasting contact is reported once";
  // The count is of pairs, not of sides: A with B and T with U. The pairs are about 300 apart and
  // do not reach each other.
  EXPECT_EQ(world.contactCount(), 2u);
}

TEST_F(Contacts, CollidersOfOneGroupNeverMeet) {
  Recorder& a = collider("A", {0, 0}, Collider2D::Kind::Trigger);
  Recorder& b = collider("B", {5, 0}, Collider2D::Kind::Body);
  // A and B overlap but share group 3, so they ignore each other. C keeps the default group and
  // meets both, as a trigger with A and as a hit with B. Colliders that all keep the default do
  // meet, as the other tests show, so the default does not act as a shared group.
  a.node().get<Collider2D>()->group = 3;
  b.node().get<Collider2D>()->group = 3;
  Recorder& c = collider("C", {-5, 0}, Collider2D::Kind::Body);
  frame();
  EXPECT_EQ(a.heard, std::vector<std::string>{"trigger+C"});
  EXPECT_EQ(b.heard, std::vector<std::string>{"hit+C"});
  EXPECT_EQ(c.heard.size(), 2u);
}

TEST_F(Contacts, APinOnATurningWheelStrikesAFixedPointerOncePerTurn) {
  platform::Node& wheel = canvas.createChild("Wheel");
  platform::ui::place(wheel, platform::ui::Anchor::Center, {0, 0}, {400, 400});
  collider("Pin", {0, 190}, Collider2D::Kind::Body, 6, &wheel);
  Recorder& pointer = collider("Pointer", {0, 200}, Collider2D::Kind::Body, 8);
  frame();
  // The pin starts 10 from the pointer with radii of 6 and 8, so the first frame already reports a
  // hit that belongs to no turn.
  pointer.heard.clear();
  // Three turns, 4 degrees a frame, starting with the pin just past the pointer.
  for (int deg = 30; deg <= 30 + 3 * 360; deg += 4) {
    wheel.setLocalEuler({0, 0, static_cast<float>(deg)});
    frame();
  }
  const auto strikes = std::count(pointer.heard.begin(), pointer.heard.end(), "hit+Pin");
  EXPECT_EQ(strikes, 3);
}

TEST_F(Contacts, ASwitchedOffColliderLeavesSilentlyAndMeetsAgainWhenBack) {
  Recorder& area = collider("Area", {0, 0}, Collider2D::Kind::Trigger);
  Recorder& body = collider("Body", {5, 0}, Collider2D::Kind::Body);
  frame();
  body.node().setActive(false);
  frame();
  EXPECT_EQ(world.contactCount(), 0u);
  body.node().setActive(true);
  frame();
  // Two enters with no exit between them: switching the node off ends the contact without telling
  // the listener.
  EXPECT_EQ(area.heard, (std::vector<std::string>{"trigger+Body", "trigger+Body"}));
}

TEST_F(Contacts, ADisabledListenerHearsNothingButTheOtherSideDoes) {
  Recorder& area = collider("Area", {0, 0}, Collider2D::Kind::Trigger);
  Recorder& body = collider("Body", {5, 0}, Collider2D::Kind::Body);
  // This disables the recorder, not the collider, so the contact still forms and the body is told
  // of it.
  area.setEnabled(false);
  frame();
  EXPECT_TRUE(area.heard.empty());
  EXPECT_EQ(body.heard, std::vector<std::string>{"trigger+Area"});
}

TEST_F(Contacts, ShapesScaleWithTheirNodeAndBoxesTurnWithIt) {
  Recorder& a = collider("A", {0, 0}, Collider2D::Kind::Trigger, 10);
  collider("Far", {28, 0}, Collider2D::Kind::Body, 10);
  frame();
  EXPECT_TRUE(a.heard.empty());
  a.node().setLocalScale({2, 2, 1});  // radius 20 now reaches the other, 28 - 10 away
  frame();
  EXPECT_EQ(a.heard, std::vector<std::string>{"trigger+Far"});

  // A thin upright bar turned flat reaches sideways.
  platform::Node& bar = canvas.createChild("Bar");
  platform::ui::place(bar, platform::ui::Anchor::Center, {0, 200}, {10, 100});
  // The kind is left at its default, and the trigger entry heard by Side below shows that this
  // default is Trigger.
  auto& c = bar.add<Collider2D>();
  c.shape = Collider2D::Shape::Box;
  c.size = {10, 100};
  // The circle's near edge is at x = 35. The upright bar reaches 5 sideways, the turned one 50.
  Recorder& side = collider("Side", {40, 200}, Collider2D::Kind::Body, 5);
  frame();
  EXPECT_TRUE(side.heard.empty());
  bar.setLocalEuler({0, 0, 90});
  frame();
  EXPECT_EQ(side.heard, std::vector<std::string>{"trigger+Bar"});
}

TEST_F(Contacts, NodesOutsideACanvasMeetInWorldUnits) {
  platform::Node& holder = root().createChild("World");
  auto& w = holder.add<platform::ContactWorld>();
  platform::Node& arm = holder.createChild("Arm");
  platform::Node& tip = arm.createChild("Tip");
  tip.setLocalPosition({3, 0, 0});
  auto& c = tip.add<Collider2D>();
  c.radius = 0.5f;
  platform::Node& target = holder.createChild("Target");
  target.setLocalPosition({0, 3, 0});
  auto& t = target.add<Collider2D>();
  t.kind = Collider2D::Kind::Body;
  t.radius = 0.5f;
  // With the arm unturned the tip is at {3, 0} and the target at {0, 3}, about 4.2 apart against a
  // reach of 0.5 + 0.5. The turn brings the tip onto the target.
  w.step();
  EXPECT_EQ(w.contactCount(), 0u);
  arm.setLocalEuler({0, 0, 90});  // counter-clockwise: the tip swings from +x to +y
  w.step();
  EXPECT_EQ(w.contactCount(), 1u);
}

}  // namespace
