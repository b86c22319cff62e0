#pragma once

namespace platform {
const char* version();
}  // namespace platform
