/*
 * Checks how anchors, pivot, size, scale and rotation become a rectangle on the canvas. Local
 * positions have y pointing up while canvas y points down, so a negative y offset moves a node
 * down the canvas. The tests hang nodes under one shared panel and read canvasRect(), or the
 * node's UiSpace where a turned box matters, since canvasRect() gives just the upright bounds.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/place.h"
#include "platform/ui/rect_transform.h"
#include "support/scene_fixture.h"

using platform::Node;
using platform::Rect;
using platform::Vec2;
using namespace platform::ui;

namespace {

// Compares with a small tolerance, since turned boxes go through float trigonometry.
void expectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.w, want.w, 1e-3f);
  EXPECT_NEAR(got.h, want.h, 1e-3f);
}

class RectLayout : public testing_support::SceneFixture {
 protected:
  Node& canvas = root().createChild("Canvas");
  // A 400 x 200 panel whose top-left corner is at canvas (100, 50).
  Node& panel = canvas.createChild("Panel");
  void SetUp() override {
    canvas.add<Canvas>();
    place(panel, Anchor::TopLeft, {100, -50}, {400, 200});
  }
};

TEST_F(RectLayout, AnchorsPivotAndSizeGiveTheCanvasRect) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    Rect want;
  };
  // In the first row the panel's centre (300, 150) minus half of 40 x 20 gives (280, 140). With
  // stretched anchors the size delta is added to the parent's span: 400 - 20 = 380. The bottom
  // band sits 5 above the panel's bottom edge at 250 and is 30 high, so its top is at 215.
  const Case cases[] = {
      {"centred, centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20},
       {280, 140, 40, 20}},
      {"bottom-left anchor and pivot, moved up", {0, 0}, {0, 0}, {0, 0}, {10, 30}, {40, 20},
       {110, 200, 40, 20}},
      {"top-right anchor, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20},
       {460, 50, 40, 20}},
      {"stretch with inset size", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
       {110, 70, 380, 160}},
      {"right half stretch", {0.5f, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}, {300, 50, 200, 200}},
      {"bottom band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {100, 215, 400, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node& n = panel.createChild(c.what);
    auto& t = n.add<RectTransform>();
    t.anchorMin = c.anchorMin;
    t.anchorMax = c.anchorMax;
    t.pivot = c.pivot;
    t.sizeDelta = c.sizeDelta;
    t.setAnchoredPosition(c.pos);
    expectRect(t.canvasRect(), c.want);
  }
}

TEST_F(RectLayout, ScaleAndRotationApplyAboutThePivot) {
  Node& n = panel.createChild("Icon");
  auto& t = place(n, Anchor::TopLeft, {0, 0}, {40, 20});
  n.setLocalScale({2, 2, 1});
  // Grows away from the top-left pivot.
  expectRect(t.canvasRect(), {100, 50, 80, 40});
  // Scale goes back to one so that the turn is measured alone.
  n.setLocalScale({1, 1, 1});
  n.setLocalEuler({0, 0, 90});
  // A quarter turn counter-clockwise about the top-left corner swings the box up.
  expectRect(t.canvasRect(), {100, 10, 20, 40});
  platform::DrawCommand cmd;
  spaceOf(n).place(cmd);
  // The command carries the turn separately from its rectangle, with the sign flipped for a canvas
  // whose y points down.
  EXPECT_NEAR(cmd.rotation, -90, 1e-3f);
  expectRect(cmd.rect, {90, 20, 40, 20});  // unrotated size around the turned centre
}

TEST_F(RectLayout, ChildrenFollowParentsAndPlainNodes) {
  Node& group = panel.createChild("Group");  // no RectTransform: fills the panel
  group.setLocalPosition({10, -10, 0});
  Node& leaf = group.createChild("Leaf");
  // The insets go left, right, top, bottom. The group fills the panel, moved to (110, 60), so the
  // leaf starts at (115, 70) and is 400 - 5 - 15 = 380 wide.
  auto& t = stretch(leaf, {5, 15, 10, 0});
  expectRect(t.canvasRect(), {115, 70, 380, 190});
  EXPECT_EQ(t.size(), (Vec2{380, 190}));
  // With stretched anchors the size delta is a difference from the parent's span, so setSize
  // cannot simply store 100 x 50 there.
  t.setSize({100, 50});
  EXPECT_EQ(t.size(), (Vec2{100, 50}));
}

TEST_F(RectLayout, HitsFollowTheTurnedRect) {
  Node& n = panel.createChild("Bar");
  place(n, Anchor::Center, {0, 0}, {200, 20});
  n.setLocalEuler({0, 0, 90});
  const UiSpace s = spaceOf(n);
  // Turned about its centre (300, 150), the bar covers x 290 to 310 and y 50 to 250.
  EXPECT_TRUE(s.contains({300, 60}));    // along the now vertical bar
  EXPECT_FALSE(s.contains({380, 150}));  // where the unturned bar would be
}

}  // namespace
