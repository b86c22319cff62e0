#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/input.h"
#include "platform/scene/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drag_events.h"
#include "platform/ui/place.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "shell/radial_layout.h"
#include "support/scene_fixture.h"

namespace {

using game::RadialLayout;
using platform::Node;
using platform::Vec2;
namespace ui = platform::ui;

// A 400 x 400 ring group in the middle of the canvas.
class Ring : public testing_support::SceneFixture {
 protected:
  Node& canvas = root().createChild("Canvas");
  Node& group = canvas.createChild("Ring");
  RadialLayout* layout = nullptr;

  void SetUp() override {
    canvas.add<ui::Canvas>();
    ui::place(group, ui::Anchor::Center, {0, 0}, {400, 400});
  }
  void addChildren(int n) {
    for (int i = 0; i < n; ++i) {
      Node& c = group.createChild("Light" + std::to_string(i));
      // Placed off the group's centre, so that the layout's own anchors and pivot show.
      ui::place(c, ui::Anchor::TopLeft, {10, -10}, {40, 40});
      ui::rectOf(c).pivot = {0, 1};
    }
  }
  RadialLayout& makeLayout() {
    layout = &group.add<RadialLayout>();
    return *layout;
  }
  Vec2 at(size_t i) const {
    const platform::Vec3 p = group.child(i)->localPosition();
    return {p.x, p.y};
  }
};

struct RingCase {
  const char* name;
  int children;
  bool autoAngle;
  float minAngle, maxAngle, startAngle;
  std::vector<Vec2> expected;  // every child's place
  float maxAfter;               // MaxAngle once arranged
};

void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class RingCases : public Ring, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingCases, PutsTheChildrenOnTheCircle) {
  const RingCase& c = GetParam();
  addChildren(c.children);
  RadialLayout& r = makeLayout();
  r.fDistance = 200;
  r.AutoAngle = c.autoAngle;
  r.MinAngle = c.minAngle;
  r.MaxAngle = c.maxAngle;
  r.StartAngle = c.startAngle;
  r.CalculateRadial();
  ASSERT_EQ(group.childCount(), c.expected.size());
  for (size_t i = 0; i < c.expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(at(i).x, c.expected[i].x, 1e-3f);
    EXPECT_NEAR(at(i).y, c.expected[i].y, 1e-3f);
    const ui::RectTransform& t = ui::rectOf(*group.child(i));
    EXPECT_EQ(t.pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(t.anchorMin, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(t.anchorMax, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(group.child(i)->localEuler().z, 0);  // no AutoFlip: no turn
  }
  EXPECT_FLOAT_EQ(r.MaxAngle, c.maxAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, RingCases,
    ::testing::Values(
        // The automatic angle leaves an empty group's span alone.
        RingCase{"NoChildren", 0, true, 10, 20, 0, {}, 20},
        // One child sits at the start angle, with a step of 0 and no division by zero.
        RingCase{"OneChildAuto", 1, true, 0, 360, 30, {{173.2051f, 100}}, 0},
        RingCase{"OneChildSpan", 1, false, 0, 180, 180, {{-200, 0}}, 180},
        // Eight around the circle from the top: every 45 degrees.
        RingCase{"EightAuto",
                 8,
                 true,
                 0,
                 0,
                 90,
                 {{0, 200},
                  {-141.4214f, 141.4214f},
                  {-200, 0},
                  {-141.4214f, -141.4214f},
                  {0, -200},
                  {141.4214f, -141.4214f},
                  {200, 0},
                  {141.4214f, 141.4214f}},
                 315},
        // A span of 180 over three children: both ends and the middle.
        RingCase{"ThreeOverAHalf", 3, false, 0, 180, 0, {{200, 0}, {0, 200}, {-200, 0}}, 180},
        // The span sets the step; the start angle sets where it begins.
        RingCase{"FourFromMinusNinety", 4, false, 0, 90, -90,
                 {{0, -200}, {100, -173.2051f}, {173.2051f, -100}, {200, 0}}, 90}),
    [](const ::testing::TestParamInfo<RingCase>& param) { return std::string(param.param.name); });

TEST_F(Ring, TheAutomaticAngleIsWrittenBackForTheChildCount) {
  struct Case {
    int children;
    float maxAngle;
  };
  for (const Case c : {Case{2, 180}, Case{3, 240}, Case{5, 288}, Case{12, 330}}) {
    SCOPED_TRACE(c.children);
    for (size_t i = group.childCount(); i-- > 0;) group.child(i)->destroy();
    scene->endOfFrame();
    addChildren(c.children);
    RadialLayout& r = layout ? *layout : makeLayout();
    r.AutoAngle = true;
    r.MinAngle = 45;
    r.MaxAngle = 50;
    r.CalculateRadial();
    EXPECT_EQ(r.MinAngle, 0);
    EXPECT_FLOAT_EQ(r.MaxAngle, c.maxAngle);
  }
}

TEST_F(Ring, AutoFlipTurnsEachChildAQuarterPastItsAngle) {
  addChildren(4);
  group.child(0)->setLocalEuler({10, 20, 5});
  RadialLayout& r = makeLayout();
  r.AutoAngle = true;
  r.AutoFlip = true;
  r.CalculateRadial();
  EXPECT_EQ(group.child(0)->localEuler(), (platform::Vec3{10, 20, 90}));  // x and y kept
  EXPECT_EQ(group.child(1)->localEuler().z, 180);
  EXPECT_EQ(group.child(3)->localEuler().z, 360);
}

TEST_F(Ring, ArrangesWhenEnabledAndWhenTheLayoutRuns) {
  addChildren(2);
  RadialLayout& r = makeLayout();
  r.AutoAngle = true;
  frame();
  EXPECT_NEAR(at(1).x, -100, 1e-3f);  // the default radius
  // Children added later, even inactive ones, take their places on the next layout.
  addChildren(2);
  group.child(3)->setActive(false);
  frame();
  EXPECT_FLOAT_EQ(r.MaxAngle, 270);
  EXPECT_NEAR(at(1).y, 100, 1e-3f);
  EXPECT_NEAR(at(3).y, -100, 1e-3f);
  // Switching the group back on arranges at once.
  r.setEnabled(false);
  r.fDistance = 50;
  r.setEnabled(true);
  EXPECT_NEAR(at(2).x, -50, 1e-3f);
}

TEST_F(Ring, DraggingTurnsTheGroupOneDegreePerPixelSideways) {
  RadialLayout& r = makeLayout();
  r.StartDrag({100, 50});
  r.Dragging({130, 400});
  EXPECT_FLOAT_EQ(group.localEuler().z, 30);
  r.Dragging({120, 0});  // back ten pixels; up and down do nothing
  EXPECT_FLOAT_EQ(group.localEuler().z, 20);
  EXPECT_EQ(r.startPos, (Vec2{120, 0}));
  EXPECT_EQ(r.endPos, (Vec2{120, 0}));
  r.EndDrag();
  EXPECT_FLOAT_EQ(group.localEuler().z, 20);  // the turn stays
}

TEST_F(Ring, APointerDragOverTheGroupTurnsItAndCancelsAClickUnderneath) {
  addChildren(8);
  RadialLayout& r = makeLayout();
  r.AutoAngle = true;
  ui::DragEvents& events = r.bindDrag();
  EXPECT_EQ(&r.bindDrag(), &events);  // one set of events per group
  ui::UiSystem input;
  auto send = [&](platform::InputEvent::Kind kind, Vec2 p) {
    platform::InputEvent e;
    e.kind = kind;
    e.position = p;
    input.handle(*scene, e);
  };
  send(platform::InputEvent::Kind::PointerDown, {640, 360});
  send(platform::InputEvent::Kind::PointerMove, {645, 360});  // within the threshold
  EXPECT_EQ(group.localEuler().z, 0);
  send(platform::InputEvent::Kind::PointerMove, {700, 300});
  EXPECT_EQ(input.dragging(), &events);
  EXPECT_FLOAT_EQ(group.localEuler().z, 60);
  send(platform::InputEvent::Kind::PointerMove, {690, 300});
  send(platform::InputEvent::Kind::PointerUp, {690, 300});
  EXPECT_FLOAT_EQ(group.localEuler().z, 50);
  EXPECT_FALSE(events.dragging());
  EXPECT_EQ(input.dragging(), nullptr);
  // The children turn with the group but keep their places in it.
  EXPECT_NEAR(at(0).x, 100, 1e-3f);
}

TEST_F(Ring, ADragCutShortByTheGroupGoingAwayEndsAndTurnsNoMore) {
  RadialLayout& r = makeLayout();
  ui::DragEvents& events = r.bindDrag();
  int ended = 0;
  events.onEndDrag.add([&] { ++ended; });
  frame();
  ui::UiSystem input;
  auto send = [&](platform::InputEvent::Kind kind, Vec2 p) {
    platform::InputEvent e;
    e.kind = kind;
    e.position = p;
    input.handle(*scene, e);
  };
  send(platform::InputEvent::Kind::PointerDown, {640, 360});
  send(platform::InputEvent::Kind::PointerMove, {660, 360});
  ASSERT_TRUE(events.dragging());
  group.setActive(false);
  EXPECT_FALSE(events.dragging());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(input.dragging(), nullptr);
  send(platform::InputEvent::Kind::PointerMove, {700, 360});
  send(platform::InputEvent::Kind::PointerUp, {700, 360});
  EXPECT_FLOAT_EQ(group.localEuler().z, 20);
  EXPECT_EQ(ended, 1);
}

}  // namespace
