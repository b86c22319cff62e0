#pragma once

#include "platform/math.h"
#include "platform/ui/drag_receiver.h"

namespace platform {
class Node;
}

namespace platform::ui {

// Moves a content node inside a viewport by dragging and by the mouse wheel, keeping the
// content covering the viewport: content smaller than the viewport sits at its top (or
// left) edge. Distances are canvas pixels; the content node moves in its parent's units.
class ScrollView : public DragReceiver {
 public:
  // Clamped keeps the content covering the viewport; Unrestricted lets it go anywhere, for a
  // list that brings its content back itself (a snapping list).
  enum class Movement { Clamped, Unrestricted };
  Movement movement = Movement::Clamped;
  Node* content = nullptr;
  // The visible area; null means this node.
  Node* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  // Keeps moving after a drag, slowing down by `decelerationRate` per second.
  bool inertia = true;
  float decelerationRate = 0.135f;
  // Canvas pixels per wheel step.
  float wheelStep = 60;

  // Moves the content by `delta` canvas pixels on the enabled axes, then clamps; returns how
  // far it really moved.
  Vec2 scrollBy(Vec2 delta);
  // Brings the content back inside the bounds (nothing when Unrestricted).
  void clamp();
  // How far the content can move from its start edge, and where it is, in canvas pixels.
  Vec2 scrollRange() const;
  Vec2 scrollOffset() const;
  Vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }

  // Pointer input (the UiSystem routes it here).
  void beginDrag(Vec2 canvasPoint) override;
  void dragTo(Vec2 canvasPoint) override;
  void endDrag() override;
  // Positive values move towards the content's start (up, or left for horizontal only).
  void wheel(float steps);

 protected:
  void update(float dt) override;
  void lateUpdate(float dt) override;
  void onDisable() override;

 private:
  // Where the content must move, in canvas pixels, to be inside the bounds.
  Vec2 correction() const;
  void moveContent(Vec2 canvasDelta);

  Vec2 velocity_{};
  Vec2 dragLast_{};
  Vec2 dragMoved_{};  // moved by dragging since the last update
  bool dragging_ = false;
};

}  // namespace platform::ui
