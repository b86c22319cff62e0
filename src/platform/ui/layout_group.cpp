/*
 * Computes child positions and sizes for columns, rows and grids, and sizes a node to fit them.
 * layout() passes the node's size to arrange(), which measures the block as preferredSize() does,
 * aligns it inside the padding and places the children through put(). ContentSizeFitter resizes
 * the node from preferredSize() and then lays it out again. Positions are worked out with y down
 * and flipped only in put().
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

namespace {
// Negative free space is kept, so centred content that is too large overflows both sides equally:
// -40 gives -20.
float offsetFor(float freeSpace, HAlign a) {
  return a == HAlign::Left ? 0 : a == HAlign::Center ? freeSpace / 2 : freeSpace;
}
float offsetFor(float freeSpace, VAlign a) {
  return a == VAlign::Top ? 0 : a == VAlign::Middle ? freeSpace / 2 : freeSpace;
}
}  // namespace

template <class Fn>
void LayoutGroup::eachChild(Fn&& fn) const {
  for (size_t i = 0; i < node().childCount(); ++i) {
    Node& c = *node().child(i);
    // This filter guarantees the RectTransform that put() and childSize() dereference without a
    // check.
    if (c.activeSelf() && !c.destroyPending() && c.get<RectTransform>()) fn(c);
  }
}

void LayoutGroup::layout() { arrange(spaceOf(node()).size()); }

Vec2 LayoutGroup::childSize(const Node& child) {
  return child.parent() ? child.get<RectTransform>()->sizeIn(spaceOf(*child.parent()).size())
                        : Vec2{};
}

void LayoutGroup::put(Node& child, Vec2 at, Vec2 size) {
  RectTransform& t = *child.get<RectTransform>();
  t.anchorMin = t.anchorMax = {0, 1};
  t.sizeDelta = size;
  // The anchored position is that of the pivot, with y up, so the corner moves by the pivot's
  // share of the size. With at {10, 20}, size {100, 40} and pivot {0.5, 0.5} the result is {60,
  // -40}.
  t.setAnchoredPosition({at.x + t.pivot.x * size.x, -(at.y + (1 - t.pivot.y) * size.y)});
}

namespace {
// The coordinate along (or across) the stacking axis.
float& along(Vec2& v, bool vertical) { return vertical ? v.y : v.x; }
float& across(Vec2& v, bool vertical) { return vertical ? v.x : v.y; }
}  // namespace

Vec2 LayoutGroup::stackedSize(bool vertical, float spacing) const {
  Vec2 total{0, 0};
  int n = 0;
  eachChild([&](Node& c) {
    Vec2 s = childSize(c);
    along(total, vertical) += along(s, vertical);
    across(total, vertical) = std::max(across(total, vertical), across(s, vertical));
    ++n;
  });
  // Spacing goes between children only: heights 30, 50 and 20 with spacing 10 give 120 before
  // padding.
  if (n > 1) along(total, vertical) += spacing * static_cast<float>(n - 1);
  return {total.x + padding.left + padding.right, total.y + padding.top + padding.bottom};
}

void LayoutGroup::stack(Vec2 group, bool vertical, float spacing, bool expandAcross) {
  Vec2 inner{group.x - padding.left - padding.right, group.y - padding.top - padding.bottom};
  Vec2 used = stackedSize(vertical, spacing) - Vec2{padding.left + padding.right, padding.top + padding.bottom};
  // The free space along the axis places the whole block; across it, each child on its own.
  Vec2 at{padding.left, padding.top};
  if (vertical) {
    at.y += offsetFor(inner.y - used.y, childVAlign);
  } else {
    at.x += offsetFor(inner.x - used.x, childHAlign);
  }
  eachChild([&](Node& c) {
    Vec2 s = childSize(c);
    // Stretching leaves no free space across, so the offset below becomes zero.
    if (expandAcross) across(s, vertical) = across(inner, vertical);
    Vec2 corner = at;
    if (vertical) {
      corner.x += offsetFor(inner.x - s.x, childHAlign);
    } else {
      corner.y += offsetFor(inner.y - s.y, childVAlign);
    }
    put(c, corner, s);
    along(at, vertical) += along(s, vertical) + spacing;
  });
}

Vec2 VerticalLayoutGroup::preferredSize() const { return stackedSize(true, spacing); }
void VerticalLayoutGroup::arrange(Vec2 group) { stack(group, true, spacing, expandChildWidth); }

Vec2 HorizontalLayoutGroup::preferredSize() const { return stackedSize(false, spacing); }
void HorizontalLayoutGroup::arrange(Vec2 group) { stack(group, false, spacing, expandChildHeight); }

int GridLayoutGroup::columnCount(float innerWidth) const {
  if (columns > 0) return columns;
  const float step = cellSize.x + spacing.x;
  if (step <= 0) return 1;
  // n columns need n - 1 gaps, hence the added spacing: width 320, cells of 100 and spacing 10
  // give 330 / 110 = 3. The small term keeps float rounding from losing a column that just fits.
  return std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / step + 1e-4f)));
}

Vec2 GridLayoutGroup::preferredSize() const {
  int n = 0;
  eachChild([&](Node&) { ++n; });
  const float inner = spaceOf(node()).size().x - padding.left - padding.right;
  // Capped at the child count, so two cells in a row with room for five are measured, and aligned
  // by arrange(), as two wide.
  const int cols = std::min(columnCount(inner), std::max(n, 1));
  // Rounds up: 7 children in 3 columns take 3 rows.
  const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  const float w = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
  const float h = rows == 0 ? 0
                            : static_cast<float>(rows) * cellSize.y +
                                  static_cast<float>(rows - 1) * spacing.y;
  return {n == 0 ? padding.left + padding.right : w + padding.left + padding.right,
          h + padding.top + padding.bottom};
}

void GridLayoutGroup::arrange(Vec2 group) {
  const Vec2 inner{group.x - padding.left - padding.right,
                   group.y - padding.top - padding.bottom};
  const Vec2 used = preferredSize() - Vec2{padding.left + padding.right, padding.top + padding.bottom};
  const int cols = columnCount(inner.x);
  const Vec2 origin{padding.left + offsetFor(inner.x - used.x, childHAlign),
                    padding.top + offsetFor(inner.y - used.y, childVAlign)};
  // Counts just the children eachChild visits, so inactive ones leave no hole in the grid.
  int i = 0;
  eachChild([&](Node& c) {
    const int col = i % cols, row = i / cols;
    put(c,
        origin + Vec2{static_cast<float>(col) * (cellSize.x + spacing.x),
                      static_cast<float>(row) * (cellSize.y + spacing.y)},
        cellSize);
    ++i;
  });
}

void ContentSizeFitter::fit() {
  auto* group = node().get<LayoutGroup>();
  auto* t = node().get<RectTransform>();
  if (!group || !t) return;
  const Vec2 want = group->preferredSize();
  const Vec2 now = t->size();
  // An axis that is not fitted keeps its current size. Layout must follow, since alignment depends
  // on the new size.
  t->setSize({fitWidth ? want.x : now.x, fitHeight ? want.y : now.y});
  group->layout();
}

// Recurses first because a parent measures its children, whose sizes a nested fitter may change.
void layoutSubtree(Node& n) {
  for (size_t i = 0; i < n.childCount(); ++i)
    if (n.child(i)->activeSelf()) layoutSubtree(*n.child(i));
  if (auto* f = n.get<ContentSizeFitter>()) f->fit();
  if (auto* g = n.get<LayoutGroup>()) g->layout();
}

}  // namespace platform::ui
