#include "platform/draw_list.h"

namespace platform {

namespace {
size_t codepoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

Vec2 EstimatedTextMetrics::measure(const std::vector<TextRun>& runs, float fontSize) const {
  float w = 0;
  for (auto& r : runs) w += static_cast<float>(codepoints(r.text)) * fontSize * (r.bold ? 0.65f : 0.6f);
  return {w, fontSize * 1.17f};
}

}  // namespace platform
