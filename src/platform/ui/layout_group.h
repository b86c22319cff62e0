#pragma once

#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"
#include "platform/math.h"
#include "platform/ui/place.h"

namespace platform {
class Node;
}

namespace platform::ui {

// Places the active children (those with a RectTransform) of its node every late update, or
// when layout() is called. Children are anchored at the group's top-left corner; their own
// sizes are kept unless the group sets them.
class LayoutGroup : public Component {
 public:
  Insets padding;
  // Where the block of children sits inside the padded area.
  HAlign childHAlign = HAlign::Left;
  VAlign childVAlign = VAlign::Top;

  void layout();
  // The size that holds every child with the padding.
  virtual Vec2 preferredSize() const = 0;

 protected:
  void lateUpdate(float /*dt*/) override { layout(); }
  // Top-left corners and sizes for the children, y down from the group's top-left.
  virtual void arrange(Vec2 groupSize) = 0;
  // Puts `child` with its top-left corner at `at` (y down from the group's top-left).
  static void put(Node& child, Vec2 at, Vec2 size);
  static Vec2 childSize(const Node& child);
  // A row or a column: sizes add up along the stacking axis with `spacing` between, the
  // largest child sets the size across it.
  Vec2 stackedSize(bool vertical, float spacing) const;
  void stack(Vec2 groupSize, bool vertical, float spacing, bool expandAcross);
  template <class Fn>
  void eachChild(Fn&& fn) const;
};

// Children stacked from the top down.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Stretches every child to the padded width.
  bool expandChildWidth = false;
  Vec2 preferredSize() const override;

 protected:
  void arrange(Vec2 groupSize) override;
};

// Children in a row from the left.
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Stretches every child to the padded height.
  bool expandChildHeight = false;
  Vec2 preferredSize() const override;

 protected:
  void arrange(Vec2 groupSize) override;
};

// Children in equal cells, left to right, then top down.
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  // Columns per row; 0 fits as many as the padded width holds.
  int columns = 0;
  Vec2 preferredSize() const override;
  int columnCount(float innerWidth) const;

 protected:
  void arrange(Vec2 groupSize) override;
};

// Sizes the node to its layout group's preferred size, on the chosen axes; scroll content
// uses it to grow with its rows.
class ContentSizeFitter : public Component {
 public:
  bool fitWidth = false;
  bool fitHeight = true;
  void fit();

 protected:
  void lateUpdate(float /*dt*/) override { fit(); }
};

// Fits and lays out every group below and at `n`, children before parents, so that nested
// groups see their children's final sizes.
void layoutSubtree(Node& n);

}  // namespace platform::ui
