/*
 * Scrolls a content node by changing its local position, while measuring it and the viewport as
 * canvas bounds. Drags, wheel steps and the glide after a drag all go through scrollBy, which
 * moves and then clamps. While a drag lasts, update turns the distance moved into a speed; after
 * the release it spends that speed and lets it decay. lateUpdate clamps once more, which catches
 * content or a viewport that was moved or resized by other means.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

namespace {
constexpr float kStopSpeed = 1;  // canvas pixels per second

// The shift along one axis that keeps [c0, c0 + cs) covering [v0, v0 + vs), or starting at
// v0 when it is shorter.
float axisCorrection(float c0, float cs, float v0, float vs) {
  if (cs <= vs) return v0 - c0;
  if (c0 > v0) return v0 - c0;
  // Content from -250 to 50 in a view from 0 to 100 leaves a gap at the end and is shifted by +50.
  if (c0 + cs < v0 + vs) return (v0 + vs) - (c0 + cs);
  return 0;
}
}  // namespace

Vec2 ScrollView::correction() const {
  if (!content || movement == Movement::Unrestricted) return {};
  const Rect v = spaceOf(viewport ? *viewport : node()).bounds();
  const Rect c = spaceOf(*content).bounds();
  return {horizontal ? axisCorrection(c.x, c.w, v.x, v.w) : 0,
          vertical ? axisCorrection(c.y, c.h, v.y, v.h) : 0};
}

void ScrollView::moveContent(Vec2 d) {
  if (!content || (d.x == 0 && d.y == 0)) return;
  // Canvas pixels to the parent's local units: undo the scale and the canvas's y flip.
  const Affine2 inv = content->parent() ? spaceOf(*content->parent()).toCanvas.inverse()
                                        : canvasSpace({1280, 720}).toCanvas.inverse();
  // `d` is a displacement, not a point. On an unscaled canvas a move of 10 pixels down lowers the
  // local y by 10.
  const Vec2 local = inv.applyVector(d);
  const Vec3 p = content->localPosition();
  content->setLocalPosition({p.x + local.x, p.y + local.y, p.z});
}

Vec2 ScrollView::scrollBy(Vec2 delta) {
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // The start is measured because clamp may take back part of the move: asking for 30 with 10 left
  // before the edge returns 10.
  const Vec2 before = content ? Vec2{spaceOf(*content).bounds().x, spaceOf(*content).bounds().y}
                              : Vec2{};
  moveContent(delta);
  clamp();
  if (!content) return {};
  const Rect after = spaceOf(*content).bounds();
  return Vec2{after.x, after.y} - before;
}

void ScrollView::clamp() { moveContent(correction()); }

Vec2 ScrollView::scrollRange() const {
  if (!content) return {};
  const Rect v = spaceOf(viewport ? *viewport : node()).bounds();
  const Rect c = spaceOf(*content).bounds();
  return {std::max(0.0f, c.w - v.w), std::max(0.0f, c.h - v.h)};
}

Vec2 ScrollView::scrollOffset() const {
  if (!content) return {};
  const Rect v = spaceOf(viewport ? *viewport : node()).bounds();
  const Rect c = spaceOf(*content).bounds();
  return {v.x - c.x, v.y - c.y};
}

void ScrollView::beginDrag(Vec2 p) {
  dragging_ = true;
  dragLast_ = p;
  dragMoved_ = {};
  // Pressing on gliding content stops it.
  velocity_ = {};
}

void ScrollView::dragTo(Vec2 p) {
  if (!dragging_) return;
  // Summed, because several moves can arrive between two updates. dragLast_ advances even when the
  // content is stuck at an edge, so turning back moves it at once.
  dragMoved_ = dragMoved_ + scrollBy(p - dragLast_);
  dragLast_ = p;
}

// velocity_ keeps the value from the last update, and the glide starts from it.
void ScrollView::endDrag() { dragging_ = false; }

void ScrollView::wheel(float steps) {
  velocity_ = {};
  if (vertical) {
    scrollBy({0, steps * wheelStep});
  } else {
    scrollBy({steps * wheelStep, 0});
  }
}

void ScrollView::update(float dt) {
  if (dt <= 0) return;
  if (dragging_) {
    // 12 pixels in 0.02 s give 600 pixels per second. An update without movement gives zero, so
    // holding still before the release leaves no glide.
    velocity_ = inertia ? dragMoved_ * (1.0f / dt) : Vec2{};
    dragMoved_ = {};
    return;
  }
  if (velocity_.x == 0 && velocity_.y == 0) return;
  const Vec2 want = velocity_ * dt;
  const Vec2 moved = scrollBy(want);
  // Stopped by an edge: no more speed on that axis.
  if (std::abs(moved.x) < std::abs(want.x) * 0.5f) velocity_.x = 0;
  if (std::abs(moved.y) < std::abs(want.y) * 0.5f) velocity_.y = 0;
  // The power of dt makes the decay independent of the frame rate: at 0.135 a speed of 600 falls
  // to 81 after one second, in however many steps.
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
  if (std::abs(velocity_.x) < kStopSpeed) velocity_.x = 0;
  if (std::abs(velocity_.y) < kStopSpeed) velocity_.y = 0;
}

void ScrollView::lateUpdate(float /*dt*/) { clamp(); }

void ScrollView::onDisable() {
  PointerReceiver::onDisable();
  dragging_ = false;
  velocity_ = {};
}

}  // namespace platform::ui
