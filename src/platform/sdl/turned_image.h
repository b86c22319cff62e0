#pragma once

// Internal to the SDL layer.

#include <cstdint>
#include <limits>

#include "platform/ui/draw_list.h"
#include "platform/media/image.h"

namespace platform {

// The output pixels a turned picture covers, cut to a clip: where to write them.
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
};

// No bound on how far from the pivot a turned picture shows something.
inline constexpr float kAnyReach = std::numeric_limits<float>::infinity();

// The box `source` covers when stretched over `dst` (output pixels) and turned by `degrees`
// (clockwise on screen) about `pivot`, cut to `clip` and to `reach` output pixels either way
// of the pivot; empty when nothing is left.
PixelBox turnedBox(Rect dst, float degrees, Vec2 pivot, PixelBox clip, float reach = kAnyReach);

// How far from the picture's centre, in its own pixels, anything in it shows: every pixel
// farther out is transparent. A round picture (a wheel) reaches half its side, so turned it
// covers far less than its turned square.
float shownRadius(const Image& source);

// Writes into `out` (rows of `pitch` bytes covering `box`, four bytes a pixel in the source's
// channel order, alpha last) the source picture stretched over `dst` and turned about `pivot`,
// sampled bilinearly; pixels it does not cover are left fully transparent, and so may be
// those whose centres lie farther than `reach` from the pivot (where the caller knows the
// turned picture shows nothing). One pass over the box, each row's samples stepped in fixed
// point over only the columns that can show the picture, and no allocation: a large picture
// turned every frame (the reward wheel) costs a fraction of a general turned copy.
void drawTurned(const Image& source, Rect dst, float degrees, Vec2 pivot, PixelBox box, uint8_t* out, int pitch,
                float reach = kAnyReach);

// The same turn of a premultiplied source (colours already times their alpha, as a picture
// composed over transparent black comes back), written straight like drawTurned's, with its
// alpha scaled by `fade` (255 leaves it): every sample is one plain mix of four neighbours,
// with no division at half-transparent edges, so a faded or scaled copy of a large picture
// costs little more than an opaque one. Pixels may differ from drawTurned's by the rounding
// of the premultiplied colours.
void drawTurnedPremultiplied(const Image& source, Rect dst, float degrees, Vec2 pivot, PixelBox box, uint8_t* out,
                             int pitch, float reach = kAnyReach, uint8_t fade = 255);

// Makes a straight picture's colours times its alpha (rounded), for drawTurnedPremultiplied.
void premultiply(Image& image);

}  // namespace platform
