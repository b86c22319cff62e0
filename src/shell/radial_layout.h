#pragma once

#include "platform/math.h"
#include "platform/ui/layout_group.h"

namespace platform::ui {
class DragEvents;
}

namespace game {

// A layout group that puts its children on a circle around the group's centre, `fDistance`
// away, starting at `StartAngle` and stepping evenly from `MinAngle` to `MaxAngle` (or over
// the whole circle with `AutoAngle`). It arranges them when it is enabled and whenever the
// layout runs, and a horizontal drag turns the whole circle, one degree per canvas pixel.
// A ring of lights, of buttons or of pictures is a group with this component and the ring's
// pieces as children.
class RadialLayout : public platform::ui::LayoutGroup {
 public:
  // Radius, in the group's local units.
  float fDistance = 100;
  // Degrees, counter-clockwise from the group's +x axis.
  float MinAngle = 0;
  float MaxAngle = 360;
  float StartAngle = 0;
  // Spreads the children evenly over the full circle (writes MinAngle and MaxAngle).
  bool AutoAngle = false;
  // Turns each child to face along its angle (a quarter turn past it, about z).
  bool AutoFlip = false;
  // Pointer positions of the previous and the current drag step, in canvas pixels.
  platform::Vec2 startPos{};
  platform::Vec2 endPos{};

  // Places every child (active or not) on the circle, in child order.
  void CalculateRadial();

  // The drag steps, with the pointer's position in canvas pixels. Only horizontal movement
  // turns the group; the turn stays when the drag ends.
  void StartDrag(platform::Vec2 pointer);
  void Dragging(platform::Vec2 pointer);
  void EndDrag();
  // Binds the drag steps to pointer drags over the group's own rect (adds the node's
  // DragEvents if it has none) and returns those events.
  platform::ui::DragEvents& bindDrag();

  platform::Vec2 preferredSize() const override;

 protected:
  void onEnable() override;
  void arrange(platform::Vec2 groupSize) override;
};

}  // namespace game
