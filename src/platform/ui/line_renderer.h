#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/math.h"

namespace platform::ui {

// A polyline in the world, drawn in sortingOrder with the sprites.
class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;
  // World points, or points in the node's space (moved, turned and scaled with it).
  bool useWorldSpace = true;
  // Joins the last point back to the first.
  bool loop = false;
  float width = 0.05f;  // world units
  Color color{1, 1, 1, 1};
  int sortingOrder = 0;
};

}  // namespace platform::ui
