/*
 * Counts equal leading commands, remembering the last point where clip depth was zero; a mismatch
 * inside a clip cuts back to before its PushClip.
 */
#include "platform/sdl/shared_lead.h"

#include <algorithm>

namespace platform {

size_t sharedLead(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
  const size_t n = std::min(a.size(), b.size());
  size_t lead = 0;
  int depth = 0;
  for (size_t i = 0; i < n && a[i] == b[i]; ++i) {
    if (a[i].kind == DrawCommand::Kind::PushClip) ++depth;
    if (a[i].kind == DrawCommand::Kind::PopClip && depth > 0) --depth;
    if (depth == 0) lead = i + 1;
  }
  return lead;
}

}  // namespace platform
