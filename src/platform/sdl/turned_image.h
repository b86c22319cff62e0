#pragma once

// Internal to the SDL layer.

#include <cstdint>

#include "platform/ui/draw_list.h"
#include "platform/media/image.h"

namespace platform {

// The output pixels a turned picture covers, cut to a clip: where to write them.
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
};

// The box `source` covers when stretched over `dst` (output pixels) and turned by `degrees`
// (clockwise on screen) about `pivot`, cut to `clip`; empty when nothing is left.
PixelBox turnedBox(Rect dst, float degrees, Vec2 pivot, PixelBox clip);

// Writes into `out` (rows of `pitch` bytes covering `box`, four bytes a pixel in the source's
// channel order, alpha last) the source picture stretched over `dst` and turned about `pivot`,
// sampled bilinearly; pixels it does not cover are left fully transparent. One pass over the
// box and no allocation: a large picture turned every frame (the reward wheel) costs a
// fraction of a general turned copy.
void drawTurned(const Image& source, Rect dst, float degrees, Vec2 pivot, PixelBox box, uint8_t* out, int pitch);

}  // namespace platform
