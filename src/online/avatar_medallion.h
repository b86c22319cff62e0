#pragma once

#include "platform/media/image.h"

namespace game {

// A player's own picture dressed like the built-in avatars: the centre square, cut to a
// circle with a soft edge and ringed in gold, so uploaded faces sit in the board as
// medallions instead of square photos. An empty picture stays empty.
platform::Image avatarMedallion(const platform::Image& picture);

}  // namespace game
