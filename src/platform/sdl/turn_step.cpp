/*
 * Reduces an angle to its fraction of a circle, then rounds to a step.
 */
#include "platform/sdl/turn_step.h"

#include <cmath>

namespace platform {

int turnStep(float degrees, int steps) {
  const double turns = double(degrees) / 360.0;
  const long step = std::lround((turns - std::floor(turns)) * steps);
  // 359 degrees in 36 steps rounds to 36, which must wrap to 0.
  return int(step % steps);
}

}  // namespace platform
