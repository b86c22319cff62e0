/*
 * Recycles draw commands and estimates text size without a font. clear() parks used commands in a
 * spare pool that add() draws from first, so their vectors seldom need new memory.
 */
#include "platform/draw_list.h"

namespace platform {

namespace {
// Skips UTF-8 continuation bytes (10xxxxxx), so the two bytes C3 A9 count as one.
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
}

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
    c = DrawCommand{};
    c.runs = std::move(runs);
    c.points = std::move(points);
  }
  commands.back().kind = kind;
  return commands.back();
}

Vec2 EstimatedTextMetrics::measure(const std::vector<TextRun>& runs, float fontSize) const {
  float w = 0;
  // Five plain characters at size 20 give 5 * 20 * 0.6 = 60, bold ones 65.
  for (auto& r : runs) w += static_cast<float>(codepoints(r.text)) * fontSize * (r.bold ? 0.65f : 0.6f);
  return {w, fontSize * 1.17f};
}

}  // namespace platform
