#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/math.h"

namespace platform::ui {
class LineRenderer;
}

namespace game {

// Draws one payline as a chain of straight segments, one segment drawer per pair of points.
// A line whose number is known runs edge to edge: from its numbered marker at the left of the
// reels, through the cells of `path`, to its marker at the right.
class HighlightLine : public platform::Component {
 public:
  std::vector<platform::Vec3> path;
  std::vector<platform::ui::LineRenderer*> lineRenderers;
  int32_t total = 5;
  // The payline shown, 1 to 9; 0 draws `path` alone.
  int32_t lineNumber = 0;
  // World points of each line's markers, by line (index 0 is line 1).
  std::vector<platform::Vec3> leftEnds, rightEnds;

  void DrawLines();
  void SetVisible(bool on);
  void setColor(platform::Color c);
  // Whether a line is drawn now, and in which colour.
  bool shown() const;
  platform::Color color() const { return color_; }

 protected:
  // Found at creation, not at start, so that a fresh copy can draw in the frame it is made.
  void awake() override;

 private:
  std::vector<platform::Vec3> points_;
  platform::Color color_{1, 1, 1, 1};
};

}  // namespace game
