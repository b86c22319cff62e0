#pragma once

namespace platform {

// Shapes of a tween's progress. OutQuad is the default: it starts fast and settles softly,
// which suits most UI motion.
enum class Ease { Linear, InSine, InOutQuad, OutQuad };

// Maps a linear progress t to eased progress; t is clamped to [0, 1] and the ends map exactly
// to 0 and 1.
float ease(Ease e, float t);

}  // namespace platform
