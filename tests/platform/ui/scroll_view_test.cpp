#include <gtest/gtest.h>

#include "platform/ui/mask.h"
#include "platform/ui/scroll_view.h"
#include "ui_fixture.h"

using platform::Node;
using platform::Vec2;
using namespace platform::ui;

namespace {

// A 200 x 300 viewport at canvas (100, 100) over a 200 x 1000 list anchored at its top.
class Scrolling : public ui_test::UiFixture {
 protected:
  Node& view = box(canvas, "View", {100, 100, 200, 300});
  Node& list = box(view, "List", {0, 0, 200, 1000});
  ScrollView& scroll = view.add<ScrollView>();
  void SetUp() override {
    view.add<Mask>();
    view.add<UiImage>();
    scroll.content = &list;
    scroll.inertia = false;
  }
  float offset() const { return scroll.scrollOffset().y; }
};

TEST_F(Scrolling, DraggingMovesTheContentWithinItsBounds) {
  down({150, 300});
  move({150, 200});
  EXPECT_FLOAT_EQ(offset(), 100);
  move({150, -2000});
  EXPECT_FLOAT_EQ(offset(), 700);  // the list's bottom meets the viewport's
  move({150, 2000});
  EXPECT_FLOAT_EQ(offset(), 0);
  up({150, 2000});
  EXPECT_EQ(ui.dragging(), nullptr);
}

TEST_F(Scrolling, WheelScrollsTowardsTheStartAndClamps) {
  scroll.wheelStep = 50;
  wheel({150, 200}, -3);
  EXPECT_FLOAT_EQ(offset(), 150);
  wheel({150, 200}, 1);
  EXPECT_FLOAT_EQ(offset(), 100);
  wheel({150, 200}, 10);
  EXPECT_FLOAT_EQ(offset(), 0);
  wheel({600, 600}, -1);  // not over the view
  EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(Scrolling, ShortContentStaysAtTheTopAndAxesAreRespected) {
  list.get<RectTransform>()->sizeDelta = {500, 100};
  list.setLocalPosition({-40, -50, 0});
  scroll.clamp();
  EXPECT_FLOAT_EQ(offset(), 0);
  EXPECT_FLOAT_EQ(scroll.scrollOffset().x, 40);  // horizontal is off: left where it was
  scroll.horizontal = true;
  EXPECT_EQ(scroll.scrollBy({-1000, 0}), (Vec2{-260, 0}));
  EXPECT_EQ(scroll.scrollRange(), (Vec2{300, 0}));
}

TEST_F(Scrolling, UnrestrictedContentGoesPastEitherEdgeAndStaysThere) {
  scroll.movement = ScrollView::Movement::Unrestricted;
  down({150, 300});
  move({150, 350});
  EXPECT_FLOAT_EQ(offset(), -50);  // above the start
  move({150, -1000});
  up({150, -1000});
  frame();
  EXPECT_FLOAT_EQ(offset(), 1300);  // past the end, and no clamp brings it back
  EXPECT_EQ(scroll.scrollBy({0, 5000}), (Vec2{0, 5000}));
}

TEST_F(Scrolling, ADragCancelsTheClickOfAButtonInTheList) {
  Button& row = button(list, "Row", {0, 0, 200, 50});
  int clicks = 0;
  row.onClick.add([&] { ++clicks; });
  down({150, 120});
  move({150, 115});  // within the drag threshold: still a press
  EXPECT_EQ(ui.pressed(), &row);
  move({150, 60});
  EXPECT_EQ(ui.pressed(), nullptr);
  EXPECT_EQ(ui.dragging(), &scroll);
  up({150, 60});
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(offset(), 60);
  tap({150, 100 + 10});  // the row moved up by 60: now at canvas y 40..90, outside the view
  EXPECT_EQ(clicks, 0);
}

TEST_F(Scrolling, InertiaKeepsMovingAfterTheDragThenStops) {
  scroll.inertia = true;
  down({150, 300});
  frame();
  move({150, 280});
  frame();  // 20 px in one frame: 1200 px/s
  up({150, 280});
  const float released = offset();
  frame();
  EXPECT_GT(offset(), released);
  advance(10);
  EXPECT_EQ(scroll.velocity(), (Vec2{0, 0}));
  EXPECT_LE(offset(), 700);
}

}  // namespace
