#pragma once

#include "platform/math.h"

namespace game {

// Where a machine's lobby card (its data file's "lobby" "card") has its name plate, for the
// lobby and the house promotions that show the card. The card art is 300 x 400 with its
// empty name plate at (26, 318), 248 x 58, from the top-left. Shown at other sizes, the
// plate is anchored in fractions of the card (y up).
inline constexpr platform::Vec2 kCardPlateMin{26.0f / 300, (400.0f - 318 - 58) / 400};
inline constexpr platform::Vec2 kCardPlateMax{(26.0f + 248) / 300, (400.0f - 318) / 400};

}  // namespace game
