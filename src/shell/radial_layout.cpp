#include "shell/radial_layout.h"

#include <cmath>
#include <vector>

#include "platform/node.h"
#include "platform/ui/drag_events.h"
#include "platform/ui/rect_transform.h"

namespace game {

namespace {
constexpr float kDegreesToRadians = 0.017453292f;

// The ring's pieces: every child with a rect that is not on its way out, active or not, so
// that a light switched off keeps its place.
std::vector<platform::ui::RectTransform*> ringChildren(const platform::Node& group) {
  std::vector<platform::ui::RectTransform*> out;
  for (size_t i = 0; i < group.childCount(); ++i) {
    platform::Node& c = *group.child(i);
    if (c.destroyPending()) continue;
    if (auto* t = c.get<platform::ui::RectTransform>()) out.push_back(t);
  }
  return out;
}
}  // namespace

void RadialLayout::CalculateRadial() {
  const std::vector<platform::ui::RectTransform*> children = ringChildren(node());
  if (children.empty()) return;
  const float count = static_cast<float>(children.size());
  if (AutoAngle) {
    MinAngle = 0;
    MaxAngle = 360 - 360 / count;
  }
  // One child sits at StartAngle; there is no step to take.
  const float step = children.size() > 1 ? (MaxAngle - MinAngle) / (count - 1) : 0;
  float angle = StartAngle;
  for (platform::ui::RectTransform* t : children) {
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
