#include "shell/radial_layout.h"

#include <cmath>

#include "platform/scene/node.h"
#include "platform/ui/drag_events.h"
#include "platform/ui/rect_transform.h"

namespace game {

namespace {
constexpr float kDegreesToRadians = 0.017453292f;

// The ring's pieces: every child with a rect that is not on its way out, active or not, so
// that a light switched off keeps its place.
platform::ui::RectTransform* ringPiece(const platform::Node& child) {
  return child.destroyPending() ? nullptr : child.get<platform::ui::RectTransform>();
}
}  // namespace

void RadialLayout::CalculateRadial() {
  const platform::Node& group = node();
  size_t pieces = 0;
  for (size_t i = 0; i < group.childCount(); ++i)
    if (ringPiece(*group.child(i))) ++pieces;
  if (pieces == 0) return;
  const float count = static_cast<float>(pieces);
  if (AutoAngle) {
    MinAngle = 0;
    MaxAngle = 360 - 360 / count;
  }
  // One child sits at StartAngle; there is no step to take.
  const float step = pieces > 1 ? (MaxAngle - MinAngle) / (count - 1) : 0;
  float angle = StartAngle;
  for (size_t i = 0; i < group.childCount(); ++i) {
    platform::ui::RectTransform* t = ringPiece(*group.child(i));
    if (!t) continue;
    platform::Node& c = t->node();
    const float a = angle * kDegreesToRadians;
    t->pivot = t->anchorMin = t->anchorMax = {0.5f, 0.5f};
    const platform::Vec3 p = c.localPosition();
    c.setLocalPosition({std::cos(a) * fDistance, std::sin(a) * fDistance, p.z});
    if (AutoFlip) {
      const platform::Vec3 e = c.localEuler();
      c.setLocalEuler({e.x, e.y, angle + 90});
    }
    angle += step;
  }
}

void RadialLayout::StartDrag(platform::Vec2 pointer) { startPos = pointer; }

void RadialLayout::Dragging(platform::Vec2 pointer) {
  endPos = pointer;
  const platform::Vec3 e = node().localEuler();
  node().setLocalEuler({e.x, e.y, e.z + (endPos.x - startPos.x)});
  startPos = endPos;
}

void RadialLayout::EndDrag() {}

platform::ui::DragEvents& RadialLayout::bindDrag() {
  auto* found = node().get<platform::ui::DragEvents>();
  platform::ui::DragEvents& events = found ? *found : node().add<platform::ui::DragEvents>();
  // The events live on this node, so they never outlive the group they call.
  events.onBeginDrag.add([this](platform::Vec2 p) { StartDrag(p); });
  events.onDrag.add([this](platform::Vec2 p) { Dragging(p); });
  events.onEndDrag.add([this] { EndDrag(); });
  return events;
}

platform::Vec2 RadialLayout::preferredSize() const {
  return platform::ui::spaceOf(node()).size();
}

void RadialLayout::onEnable() { CalculateRadial(); }

void RadialLayout::arrange(platform::Vec2 /*groupSize*/) { CalculateRadial(); }

}  // namespace game
