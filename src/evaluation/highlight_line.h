#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform::ui {
class LineRenderer;
}

namespace game {

// Draws one payline as a chain of straight segments, one segment drawer per pair of reels.
class HighlightLine : public platform::Component {
 public:
  std::vector<platform::Vec3> path;
  std::vector<platform::ui::LineRenderer*> lineRenderers;
  int32_t total = 5;

  void DrawLines();
  void SetVisible(bool on);
  void setColor(platform::Color c);

 protected:
  // Found at creation, not at start, so that a fresh copy can draw in the frame it is made.
  void awake() override;
};

}  // namespace game
