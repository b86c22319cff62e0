/*
 * Asks which node lies under a canvas point when buttons, canvases and masks overlap, and taps to
 * see whether the hit reaches a click handler. Later siblings and later canvases win over earlier
 * ones, children win over their parents, and a mask cuts off hits on whatever reaches out of it.
 */
#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "platform/ui/mask.h"
#include "ui_fixture.h"

using platform::Node;
using namespace platform::ui;

namespace {

class HitOrder : public ui_test::UiFixture {};

TEST_F(HitOrder, LaterSiblingsAndChildrenAreOnTop) {
  Button& back = button(canvas, "Back", {0, 0, 200, 200});
  Button& front = button(canvas, "Front", {50, 50, 100, 100});
  Button& child = button(back.node(), "Child", {0, 0, 60, 60});
  // Back and Front both cover this point, and Front wins as the later sibling. The next two points
  // miss Front.
  EXPECT_EQ(ui.hitTest(*scene, {100, 100}), &front.node());
  EXPECT_EQ(ui.hitTest(*scene, {20, 20}), &child.node());
  EXPECT_EQ(ui.hitTest(*scene, {180, 180}), &back.node());
  EXPECT_EQ(ui.hitTest(*scene, {500, 500}), nullptr);

  // A later canvas is above the earlier one.
  Node& overlay = root().createChild("Overlay");
  overlay.add<Canvas>();
  Node& shade = box(overlay, "Shade", {0, 0, 1280, 720});
  shade.add<UiImage>();
  EXPECT_EQ(ui.hitTest(*scene, {100, 100}), &shade);
  // An image that is no raycast target lets the pointer through to the canvas below.
  shade.get<UiImage>()->raycastTarget = false;
  EXPECT_EQ(ui.hitTest(*scene, {100, 100}), &front.node());
}

TEST_F(HitOrder, HitsOnChildrenWithoutHandlersGoToTheButtonAbove) {
  Button& b = button(canvas, "Buy", {0, 0, 200, 100});
  Node& caption = box(b.node(), "Caption", {0, 0, 200, 100});
  caption.add<Label>("Buy").raycastTarget = true;
  int clicks = 0;
  b.onClick.add([&] { ++clicks; });
  tap({100, 50});
  // The caption itself is hit, so the click counted below was passed up to the button.
  EXPECT_EQ(ui.hitTest(*scene, {100, 50}), &caption);
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitOrder, MasksClipHits) {
  Node& view = box(canvas, "View", {100, 100, 100, 100});
  view.add<Mask>();
  Button& inside = button(view, "Inside", {0, 0, 50, 50});
  Button& spill = button(view, "Spill", {50, 50, 200, 200});  // reaches out of the mask
  EXPECT_EQ(ui.hitTest(*scene, {120, 120}), &inside.node());
  EXPECT_EQ(ui.hitTest(*scene, {180, 180}), &spill.node());
  // Spill covers 150 to 350 on both axes, but the mask ends at 200.
  EXPECT_EQ(ui.hitTest(*scene, {250, 250}), nullptr);
  EXPECT_EQ(ui.hitTest(*scene, {150, 50}), nullptr);
  int clicks = 0;
  spill.onClick.add([&] { ++clicks; });
  tap({250, 250});
  EXPECT_EQ(clicks, 0);
}

}  // namespace
