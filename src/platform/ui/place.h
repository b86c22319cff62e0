#pragma once

#include "platform/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class Node;
}

namespace platform::ui {

// A point of the parent's rect; also the pivot that place() gives the child.
enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Distances from the parent's edges, in local units.
struct Insets {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// The anchor as a fraction of the parent rect (y up).
Vec2 anchorPoint(Anchor a);

// The node's RectTransform, added when missing.
RectTransform& rectOf(Node& n);

// Anchors the node and its pivot at `anchor` of the parent, offset by `pos` (y up: a node
// placed at TopLeft with pos {20, -30} has its top-left corner 20 right and 30 below the
// parent's), with size `size`.
RectTransform& place(Node& n, Anchor anchor, Vec2 pos, Vec2 size);
// Fills the parent's rect less `insets`.
RectTransform& stretch(Node& n, Insets insets = {});
// Spans the parent's width at the top or bottom edge (`edge` Top or Bottom), `thickness`
// tall, less the side insets; any other anchor spans the height at that side edge.
RectTransform& band(Node& n, Anchor edge, float thickness, Insets insets = {});

}  // namespace platform::ui
