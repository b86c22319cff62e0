#pragma once

#include "platform/scene/component.h"

namespace platform::ui {

// Clips the node's children to its rect (the axis-aligned bounds when rotated), for drawing
// and for pointer hits. The node's own image is drawn unless showGraphic is off.
class Mask : public Component {
 public:
  bool showGraphic = true;
};

}  // namespace platform::ui
