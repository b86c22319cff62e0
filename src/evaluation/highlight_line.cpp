#include "evaluation/highlight_line.h"

#include "platform/scene/node.h"
#include "platform/ui/line_renderer.h"

namespace game {

namespace {
// Our world unit is a larger share of a cell than in the original layout, so the line is
// drawn a little wider to keep the same weight on screen.
constexpr float kWidth = 0.08f;

void collect(platform::Node& n, std::vector<platform::ui::LineRenderer*>& out) {
  for (size_t i = 0; i < n.childCount(); ++i) {
    platform::Node& c = *n.child(i);
    if (auto* r = c.get<platform::ui::LineRenderer>()) out.push_back(r);
    collect(c, out);
  }
}
}  // namespace

void HighlightLine::awake() {
  lineRenderers.clear();
  collect(node(), lineRenderers);
  for (auto* r : lineRenderers) {
    r->width = kWidth;
    r->points.assign(2, {});
  }
}

void HighlightLine::DrawLines() {
  points_.clear();
  const auto k = static_cast<size_t>(lineNumber - 1);
  const bool ends = lineNumber >= 1 && k < leftEnds.size() && k < rightEnds.size();
  if (ends) points_.push_back(leftEnds[k]);
  points_.insert(points_.end(), path.begin(), path.end());
  if (ends) points_.push_back(rightEnds[k]);
  for (size_t j = 0; j < lineRenderers.size(); ++j) {
    auto* r = lineRenderers[j];
    if (j + 1 >= points_.size()) {
      r->setEnabled(false);
      continue;
    }
    r->setEnabled(true);
    r->points = {points_[j], points_[j + 1]};
  }
}

void HighlightLine::SetVisible(bool on) {
  for (auto* r : lineRenderers) r->setEnabled(on);
}

void HighlightLine::setColor(platform::Color c) {
  color_ = c;
  for (auto* r : lineRenderers) r->color = c;
}

bool HighlightLine::shown() const {
  if (!node().activeInHierarchy() || node().destroyPending()) return false;
  for (auto* r : lineRenderers)
    if (r->enabled()) return true;
  return false;
}

}  // namespace game
