#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/draw_list.h"

namespace platform {

// Length of the leading run `a` and `b` share, cut back to where no clip is open, so that
// what follows it can be drawn on its own.
size_t sharedLead(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b);

}  // namespace platform
