#include "platform/time/frame_time.h"

#include <cmath>

namespace platform {

uint64_t VirtualClock::framesFor(double seconds) {
  if (seconds <= 0) return 0;
  // The small slack keeps 0.05 * 60 = 3.0000000000000004 from becoming four frames.
  return static_cast<uint64_t>(std::ceil(seconds * kRate - 1e-6));
}

}  // namespace platform
