/*
 * Arranges three boxes of different sizes with vertical, horizontal and grid groups and compares
 * where they land on the canvas. The placement test walks a table: each row gets a fresh group
 * node, the same children move under it at their first sizes, layout() is called directly and the
 * rectangles are read back. The other test lets a frame and then layoutSubtree do the work, and
 * also fits the group to its content.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/layout_group.h"
#include "platform/ui/place.h"
#include "ui_fixture.h"

using platform::HAlign;
using platform::Node;
using platform::Rect;
using platform::VAlign;
using platform::Vec2;
using namespace platform::ui;

namespace {

// A 300 x 200 group at canvas (0, 0) with three children of 40 x 20, 60 x 30 and 50 x 10,
// the middle one with an off-centre pivot the group must respect.
class Layouts : public ui_test::UiFixture {
 protected:
  Node& group = box(canvas, "Group", {0, 0, 300, 200});
  std::vector<Node*> kids;
  // In the same order as kids; moveKidsTo uses one index for both.
  static constexpr Vec2 kSizes[] = {{40, 20}, {60, 30}, {50, 10}};
  void SetUp() override {
    for (Vec2 s : kSizes) kids.push_back(&box(group, "Kid", {0, 0, s.x, s.y}));
    kids[1]->get<RectTransform>()->pivot = {0.2f, 0.9f};
  }
  // Under a fresh group, at their first sizes.
  void moveKidsTo(Node& parent) {
    for (size_t i = 0; i < kids.size(); ++i) {
      kids[i]->setParent(parent);
      // Expanded widths and grid cells overwrite a child's size, so without this reset a row would
      // start from the result of the row before.
      kids[i]->get<RectTransform>()->sizeDelta = kSizes[i];
    }
  }
  // Inactive children are left out, so with kids[1] off, entry 1 is kids[2].
  std::vector<Rect> rects() const {
    std::vector<Rect> out;
    for (Node* k : kids)
      if (k->activeSelf()) out.push_back(k->get<RectTransform>()->canvasRect());
    return out;
  }
};

TEST_F(Layouts, PlaceActiveChildrenForEachConfiguration) {
  struct Case {
    const char* what;
    std::function<LayoutGroup&(Node&)> make;
    std::vector<Rect> want;
  };
  const Case cases[] = {
      {"vertical, padded, spaced",
       [](Node& n) -> LayoutGroup& {
         auto& g = n.add<VerticalLayoutGroup>();
         // Padding goes left, right, top, bottom. The first child starts at (10, 5), the second at
         // y = 5 + 20 + 4 = 29 and the third at 29 + 30 + 4 = 63.
         g.padding = {10, 0, 5, 0};
         g.spacing = 4;
         return g;
       },
       {{10, 5, 40, 20}, {10, 29, 60, 30}, {10, 63, 50, 10}}},
      {"vertical, centred both ways",
       [](Node& n) -> LayoutGroup& {
         auto& g = n.add<VerticalLayoutGroup>();
         // The children are 60 high together, so the stack starts at y = (200 - 60) / 2 = 70,
         // while each child is centred by its own width.
         g.childHAlign = HAlign::Center;
         g.childVAlign = VAlign::Middle;
         return g;
       },
       {{130, 70, 40, 20}, {120, 90, 60, 30}, {125, 120, 50, 10}}},
      {"vertical, expanded width",
       [](Node& n) -> LayoutGroup& {
         auto& g = n.add<VerticalLayoutGroup>();
         g.padding = {10, 20, 0, 0};
         g.expandChildWidth = true;
         return g;
       },
       {{10, 0, 270, 20}, {10, 20, 270, 30}, {10, 50, 270, 10}}},
      {"horizontal, right and bottom",
       [](Node& n) -> LayoutGroup& {
         auto& g = n.add<HorizontalLayoutGroup>();
         // The row takes 40 + 60 + 50 + 2 * 10 = 170 and ends at 300 - 5 = 295, so it starts at x
         // = 125. Each child's bottom edge sits at y = 195.
         g.spacing = 10;
         g.padding = {0, 5, 0, 5};
         g.childHAlign = HAlign::Right;
         g.childVAlign = VAlign::Bottom;
         return g;
       },
       {{125, 175, 40, 20}, {175, 165, 60, 30}, {245, 185, 50, 10}}},
      {"grid, two fixed columns",
       [](Node& n) -> LayoutGroup& {
         auto& g = n.add<GridLayoutGroup>();
         g.cellSize = {50, 40};
         g.spacing = {10, 5};
         // The third child wraps to the second row at y = 7 + 40 + 5 = 52. The cell size replaces
         // the children's own sizes.
         g.columns = 2;
         g.padding = {3, 0, 7, 0};
         return g;
       },
       {{3, 7, 50, 40}, {63, 7, 50, 40}, {3, 52, 50, 40}}},
      {"grid, columns that fit, centred",
       [](Node& n) -> LayoutGroup& {
         auto& g = n.add<GridLayoutGroup>();
         g.cellSize = {100, 50};
         g.spacing = {10, 0};
         g.childHAlign = HAlign::Center;
         return g;
       },
       // 300 wide holds two 100-wide cells with 10 between: 210 wide, 45 from each side.
       {{45, 0, 100, 50}, {155, 0, 100, 50}, {45, 50, 100, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new node for each row, so that layout components do not pile up on one group.
    Node& g = box(canvas, "G", {0, 0, 300, 200});
    moveKidsTo(g);
    c.make(g).layout();
    const std::vector<Rect> got = rects();
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(got[i].x, c.want[i].x, 1e-3f);
      EXPECT_NEAR(got[i].y, c.want[i].y, 1e-3f);
      EXPECT_NEAR(got[i].w, c.want[i].w, 1e-3f);
      EXPECT_NEAR(got[i].h, c.want[i].h, 1e-3f);
    }
  }
}

TEST_F(Layouts, SkipsInactiveChildrenAndFitsContent) {
  auto& g = group.add<VerticalLayoutGroup>();
  g.spacing = 10;
  g.padding = {0, 0, 5, 5};
  kids[1]->setActive(false);
  auto& fitter = group.add<ContentSizeFitter>();
  frame();  // late update lays out and fits
  // The height is 5 + 20 + 10 + 10 + 5 = 50 without the inactive child. The width stays at 300
  // because only the height is fitted so far.
  EXPECT_EQ(group.get<RectTransform>()->size(), (Vec2{300, 50}));
  const std::vector<Rect> got = rects();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_FLOAT_EQ(got[1].y, 35);
  // The width now shrinks to the widest active child, 50; the 60 wide one is inactive and does not
  // count.
  fitter.fitWidth = true;
  layoutSubtree(canvas);
  EXPECT_EQ(group.get<RectTransform>()->size(), (Vec2{50, 50}));
}

}  // namespace
