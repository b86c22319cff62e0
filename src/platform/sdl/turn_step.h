#pragma once

// Internal to the SDL layer.

namespace platform {

// Which of `steps` equal angle steps round the circle is nearest a turn of `degrees`, in
// 0 ... steps - 1, whatever the number of whole turns and the direction.
int turnStep(float degrees, int steps);

}  // namespace platform
