/*
 * Keeps the frame's draw commands, recycling their buffers between rebuilds, and tells whether two
 * lists would look the same. The comparison skips commands that cannot show on the canvas. A rough
 * text measure stands in where no font is loaded.
 */
#include "platform/ui/draw_list.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
size_t codepoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void DrawList::clear() {
  for (auto& c : commands) spare_.push_back(std::move(c));
  commands.clear();
  preload.clear();
  upcoming.clear();
}

// The reference returned holds only until the next add(), which may reallocate the vector.
DrawCommand& DrawList::add(DrawCommand::Kind kind) {
  if (spare_.empty()) {
    commands.emplace_back();
  } else {
    DrawCommand& c = commands.emplace_back(std::move(spare_.back()));
    spare_.pop_back();
    // Reset every field but keep the capacity of the vectors.
    std::vector<TextRun> runs = std::move(c.runs);
    std::vector<Vec2> points = std::move(c.points);
    runs.clear();
    points.clear();
    // Both vectors are moved out first, because this assignment would otherwise drop their
    // buffers.
    c = DrawCommand{};
    c.runs = std::move(runs);
    c.points = std::move(points);
  }
  commands.back().kind = kind;
  return commands.back();
}

bool canShowOn(const DrawCommand& c, Rect canvas) {
  // Text, lines and clips count as showing wherever they are.
  if (c.kind != DrawCommand::Kind::Picture && c.kind != DrawCommand::Kind::Solid) return true;
  if (c.color.a <= 0 || c.rect.w <= 0 || c.rect.h <= 0) return false;
  if (c.kind == DrawCommand::Kind::Picture && c.fillAmount <= 0) return false;
  Rect bounds = c.rect;
  if (std::fmod(c.rotation, 360.f) != 0) {
    // Turned, it stays within the circle about its pivot through its farthest corner.
    const Vec2 pivot{c.rect.x + c.pivot.x * c.rect.w, c.rect.y + c.pivot.y * c.rect.h};
    // The farther side from the pivot on each axis: a 100 x 100 rect turned about its centre gives
    // 50 and 50, a radius of about 70.7.
    const float dx = std::max(c.pivot.x, 1 - c.pivot.x) * c.rect.w;
    const float dy = std::max(c.pivot.y, 1 - c.pivot.y) * c.rect.h;
    const float radius = std::sqrt(dx * dx + dy * dy);
    bounds = {pivot.x - radius, pivot.y - radius, 2 * radius, 2 * radius};
  }
  return bounds.x < canvas.x + canvas.w && bounds.x + bounds.w > canvas.x && bounds.y < canvas.y + canvas.h &&
         bounds.y + bounds.h > canvas.y;
}

bool sameFrame(const DrawList& a, const DrawList& b, Rect canvas) {
  const auto& x = a.commands;
  const auto& y = b.commands;
  size_t i = 0, j = 0;
  while (true) {
    while (i < x.size() && !canShowOn(x[i], canvas)) ++i;
    while (j < y.size() && !canShowOn(y[j], canvas)) ++j;
    // Equal only when both lists run out together; a visible command left over in either makes the
    // frames differ.
    if (i == x.size() || j == y.size()) return i == x.size() && j == y.size();
    if (!(x[i] == y[j])) return false;
    ++i;
    ++j;
  }
}

Vec2 EstimatedTextMetrics::measure(const std::vector<TextRun>& runs, float fontSize) const {
  float w = 0;
  for (auto& r : runs) w += static_cast<float>(codepoints(r.text)) * fontSize * (r.bold ? 0.65f : 0.6f);
  // The height ignores the runs: regular "abc" at size 20 measures 36 by 23.4, and no runs still
  // give 23.4.
  return {w, fontSize * 1.17f};
}

}  // namespace platform
