/*
 * Turns anchors, pivots, offsets and node transforms into positions in canvas pixels. spaceOf
 * climbs from a node to its Canvas or root, and childSpace builds each level from its parent's
 * space on the way back. The resulting UiSpace then serves bounds, hit tests and draw commands.
 * This code caches no space, so a query sees the current layout but costs more the deeper the node
 * sits.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/node.h"
#include "platform/ui/canvas.h"

namespace platform::ui {

namespace {
Vec2 xy(Vec3 v) { return {v.x, v.y}; }
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
float len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

Vec2 RectTransform::anchoredPosition() const { return xy(node().localPosition()); }

void RectTransform::setAnchoredPosition(Vec2 p) {
  const Vec3 old = node().localPosition();
  node().setLocalPosition({p.x, p.y, old.z});
}

Vec2 RectTransform::sizeIn(Vec2 parentSize) const {
  return mul(parentSize, anchorMax - anchorMin) + sizeDelta;
}

Vec2 RectTransform::size() const { return spaceOf(node()).size(); }

void RectTransform::setSize(Vec2 s) {
  const Vec2 parentSize = node().parent() ? spaceOf(*node().parent()).size() : Canvas::kDesignSize;
  // The inverse of sizeIn: with a parent 400 wide and anchors 0 to 1, a wanted width of 300 stores
  // -100.
  sizeDelta = s - mul(parentSize, anchorMax - anchorMin);
}

Rect RectTransform::canvasRect() const { return spaceOf(node()).bounds(); }

Rect UiSpace::bounds(const Rect& r) const {
  // All four corners are mapped because under rotation any of them can become the lowest or
  // highest.
  const Vec2 corners[4] = {toCanvas.apply({r.x, r.y}), toCanvas.apply({r.x + r.w, r.y}),
                           toCanvas.apply({r.x, r.y + r.h}),
                           toCanvas.apply({r.x + r.w, r.y + r.h})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UiSpace::contains(Vec2 canvasPoint) const {
  // Testing in local units keeps the hit area exact for a rotated node, where the canvas bounds
  // would also take in the empty corners.
  const Vec2 p = toCanvas.inverse().apply(canvasPoint);
  // Local y is up: the top edge is inside and the bottom edge is not, as on the canvas.
  return p.x >= local.x && p.x < local.x + local.w && p.y > local.y && p.y <= local.y + local.h;
}

float UiSpace::verticalScale() const { return len({toCanvas.c, toCanvas.d}); }

void UiSpace::place(DrawCommand& cmd, const Rect& r) const {
  const Vec2 centre = toCanvas.apply({r.x + r.w / 2, r.y + r.h / 2});
  Vec2 axisX{toCanvas.a, toCanvas.b};
  const float sx = len(axisX), sy = verticalScale();
  // The canvas flips y, so an unmirrored map has a negative determinant.
  const bool mirrored = toCanvas.determinant() > 0;
  // A command can only flip along x, so a mirrored map becomes flipX plus a rotation measured from
  // the reversed axis. Scale (-1, 1) gives rotation 0 with flipX; scale (1, -1) gives a half turn
  // with flipX, which is a vertical flip.
  if (mirrored) axisX = axisX * -1.0f;
  const float w = r.w * sx, h = r.h * sy;
  cmd.rect = {centre.x - w / 2, centre.y - h / 2, w, h};
  cmd.pivot = {0.5f, 0.5f};
  // Angle of the local x axis on screen; y down makes it clockwise.
  cmd.rotation = std::atan2(axisX.y, axisX.x) * 180.0f / std::numbers::pi_v<float>;
  if (std::abs(cmd.rotation) < 1e-4f) cmd.rotation = 0;
  cmd.flipX = mirrored;
}

UiSpace canvasSpace(Vec2 designSize, float opacity) {
  UiSpace s;
  // The local origin is the centre of the canvas and y is flipped: in 1280 x 720 the local point
  // (-640, 360) becomes pixel (0, 0).
  s.toCanvas = {1, 0, 0, -1, designSize.x / 2, designSize.y / 2};
  s.local = {-designSize.x / 2, -designSize.y / 2, designSize.x, designSize.y};
  s.opacity = opacity;
  return s;
}

UiSpace childSpace(const UiSpace& parent, const Node& child) {
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
  if (const RectTransform* t = child.get<RectTransform>()) {
    anchorMin = t->anchorMin;
    anchorMax = t->anchorMax;
    pivot = t->pivot;
    sizeDelta = t->sizeDelta;
  }
  const Vec2 parentMin{parent.local.x, parent.local.y};
  const Vec2 parentSize = parent.size();
  const Vec2 lo = parentMin + mul(parentSize, anchorMin);
  const Vec2 hi = parentMin + mul(parentSize, anchorMax);
  const Vec2 size = mul(parentSize, anchorMax - anchorMin) + sizeDelta;
  // The anchored position counts from the point that lies at the pivot's fraction between the two
  // anchors. For a parent spanning -200 to 200, with anchors and pivot at x = 1, width 100 and
  // position -20, ref is 200 and the pivot lands at 180, so the rect covers 80 to 180.
  const Vec2 ref = lo + mul(hi - lo, pivot);
  const Vec2 pivotAt = ref + xy(child.localPosition());
  const Vec3 scale = child.localScale();

  UiSpace s;
  // Applied right to left: scale, then rotation, both about the pivot because it is the local
  // origin, then the move to the pivot's place, then the parent's map. Another order would make
  // the node swing around the parent's origin.
  s.toCanvas = parent.toCanvas * Affine2::translate(pivotAt) *
               Affine2::rotate(child.localEuler().z) * Affine2::scale({scale.x, scale.y});
  s.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  s.opacity = parent.opacity * child.opacity();
  return s;
}

UiSpace spaceOf(const Node& n) {
  // A Canvas ends the climb, so the layout of the nodes above it, and its own position and scale,
  // have no effect on what is inside.
  if (const Canvas* c = n.get<Canvas>()) return canvasSpace(c->designSize, n.worldOpacity());
  if (!n.parent()) return canvasSpace(Canvas::kDesignSize, n.opacity());
  return childSpace(spaceOf(*n.parent()), n);
}

}  // namespace platform::ui
