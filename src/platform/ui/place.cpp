/*
 * Lays out a node by writing anchors, pivot, size and position into its RectTransform. Each layout
 * helper first goes through rectOf, so a plain node gains the component, and returns it for
 * further changes. The parent's size is not read here: values stay relative to its rect, so the
 * layout still holds when the parent is resized.
 */
#include "platform/ui/place.h"

#include "platform/scene/node.h"

namespace platform::ui {

Vec2 anchorPoint(Anchor a) {
  switch (a) {
    case Anchor::TopLeft: return {0, 1};
    case Anchor::Top: return {0.5f, 1};
    case Anchor::TopRight: return {1, 1};
    case Anchor::Left: return {0, 0.5f};
    case Anchor::Center: return {0.5f, 0.5f};
    case Anchor::Right: return {1, 0.5f};
    case Anchor::BottomLeft: return {0, 0};
    case Anchor::Bottom: return {0.5f, 0};
    case Anchor::BottomRight: return {1, 0};
  }
  return {0.5f, 0.5f};
}

RectTransform& rectOf(Node& n) {
  if (auto* t = n.get<RectTransform>()) return *t;
  return n.add<RectTransform>();
}

RectTransform& place(Node& n, Anchor anchor, Vec2 pos, Vec2 size) {
  RectTransform& t = rectOf(n);
  t.anchorMin = t.anchorMax = t.pivot = anchorPoint(anchor);
  t.sizeDelta = size;
  t.setAnchoredPosition(pos);
  return t;
}

RectTransform& stretch(Node& n, Insets in) {
  RectTransform& t = rectOf(n);
  t.anchorMin = {0, 0};
  t.anchorMax = {1, 1};
  t.pivot = {0.5f, 0.5f};
  // The anchors span the parent, so sizeDelta is what to take off its size. In a parent 200 wide,
  // insets left 10 and right 30 give width 160 and centre offset -10: the rect covers 10 to 170.
  t.sizeDelta = {-(in.left + in.right), -(in.top + in.bottom)};
  // The centre moves towards the side with the smaller inset.
  t.setAnchoredPosition({(in.left - in.right) / 2, (in.bottom - in.top) / 2});
  return t;
}

RectTransform& band(Node& n, Anchor edge, float thickness, Insets in) {
  RectTransform& t = rectOf(n);
  const Vec2 p = anchorPoint(edge);
  const bool horizontal = edge == Anchor::Top || edge == Anchor::Bottom;
  if (horizontal) {
    t.anchorMin = {0, p.y};
    t.anchorMax = {1, p.y};
    t.pivot = {0.5f, p.y};
    t.sizeDelta = {-(in.left + in.right), thickness};
    // The pivot lies on the edge itself, so the inset pushes the band inwards: down from the top,
    // up from the bottom. The inset of the opposite edge is not used.
    t.setAnchoredPosition({(in.left - in.right) / 2, p.y > 0.5f ? -in.top : in.bottom});
  } else {
    // Only p.x counts here, so a corner anchor acts as its side, and Center gives a full-height
    // strip in the middle, shifted by the left inset.
    t.anchorMin = {p.x, 0};
    t.anchorMax = {p.x, 1};
    t.pivot = {p.x, 0.5f};
    t.sizeDelta = {thickness, -(in.top + in.bottom)};
    t.setAnchoredPosition({p.x > 0.5f ? -in.right : in.left, (in.bottom - in.top) / 2});
  }
  return t;
}

}  // namespace platform::ui
