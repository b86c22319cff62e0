/*
 * Gives callers the SLOTS_VERSION text through a plain function.
 */
#include "platform/version.h"

namespace platform {
const char* version() { return SLOTS_VERSION; }
}  // namespace platform
