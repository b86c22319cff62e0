#pragma once

#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"
#include "platform/math.h"
#include "platform/ui/affine.h"

namespace platform {
class Node;
}

namespace platform::ui {

// Layout of a UI node inside its parent's rect. Layout values are y up, as in the usual
// engine UI: anchor (0, 0) is the parent's bottom-left corner and a positive anchored
// position moves up. The anchored position is the node's local position (x, y), so moving
// or tweening the node moves the rect; the node's local scale and z rotation apply about
// the pivot.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // size = parent size * (anchorMax - anchorMin) + sizeDelta
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);

  Vec2 sizeIn(Vec2 parentSize) const;
  // The size in the current parent.
  Vec2 size() const;
  // Sets sizeDelta so that the size in the current parent is `s`.
  void setSize(Vec2 s);
  // Axis-aligned bounds in canvas pixels (y down).
  Rect canvasRect() const;
};

// Where a UI node sits: its own rect in local units (origin at the pivot, y up, x/y the
// bottom-left corner) and the map from local units to canvas pixels (y down).
struct UiSpace {
  Affine2 toCanvas;
  Rect local;
  float opacity = 1;

  Vec2 size() const { return {local.w, local.h}; }
  // Axis-aligned canvas bounds of `localRect` (default: the node's rect).
  Rect bounds() const { return bounds(local); }
  Rect bounds(const Rect& localRect) const;
  bool contains(Vec2 canvasPoint) const;
  // Fills a command's rect, rotation, pivot and mirroring for a rect given in local units.
  void place(DrawCommand& cmd, const Rect& localRect) const;
  void place(DrawCommand& cmd) const { place(cmd, local); }
  // Canvas pixels per local unit, vertically (font sizes scale with it).
  float verticalScale() const;
};

// The space of the canvas root: the whole design area.
UiSpace canvasSpace(Vec2 designSize, float opacity = 1);
// The space of `child` inside `parent`'s space. A node without a RectTransform fills its
// parent's rect and still applies its own position, rotation and scale.
UiSpace childSpace(const UiSpace& parent, const Node& child);
// The space of `n`, computed through its parents up to its Canvas (a node outside every
// canvas is laid out in a default 1280 x 720 one).
UiSpace spaceOf(const Node& n);

}  // namespace platform::ui
