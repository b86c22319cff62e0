#pragma once

// Internal to the SDL layer.

#include <cstdint>

#include "platform/sdl/turned_image.h"

namespace platform {

// A box of wholly transparent pixels about the centre of a picture with a hole in it (the
// frame round the reels, a panel's border): drawing the picture around the box skips pixels
// that would blend to nothing, which in a large frame are most of them. Empty when the
// picture is small or its centre is not transparent.
//
// `alpha(x, y)` reads a pixel's alpha; the box found is a large one, not always the largest.
template <class Alpha>
PixelBox transparentHole(int width, int height, Alpha alpha);

// Pictures smaller than this many pixels are not worth looking at.
inline constexpr long kMinHolePicture = 128 * 128;

template <class Alpha>
PixelBox transparentHole(int width, int height, Alpha alpha) {
  if (long(width) * long(height) < kMinHolePicture) return {};
  const int cx = width / 2, cy = height / 2;
  if (alpha(cx, cy) != 0) return {};
  // The clear run through the centre, across and down.
  int x0 = cx, x1 = cx + 1, y0 = cy, y1 = cy + 1;
  while (x0 > 0 && alpha(x0 - 1, cy) == 0) --x0;
  while (x1 < width && alpha(x1, cy) == 0) ++x1;
  while (y0 > 0 && alpha(cx, y0 - 1) == 0) --y0;
  while (y1 < height && alpha(cx, y1) == 0) ++y1;
  auto clear = [&](int l, int t, int r, int b) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (alpha(x, y) != 0) return false;
    return true;
  };
  // Rounded inner corners cut into the box the two runs span: the box shrinks evenly towards
  // the centre, in sixteenths of its size, to the first that is clear.
  const int w = x1 - x0, h = y1 - y0;
  for (int step = 0; step < 8; ++step) {
    const int dx = w * step / 16, dy = h * step / 16;
    const int l = x0 + dx, t = y0 + dy, r = x1 - dx, b = y1 - dy;
    if (r - l < 2 || b - t < 2) break;
    if (!clear(l, t, r, b)) continue;
    // A small hole saves less than the extra copies cost.
    if (long(r - l) * long(b - t) < kMinHolePicture / 4) break;
    return {l, t, r - l, b - t};
  }
  return {};
}

}  // namespace platform
