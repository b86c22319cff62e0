#pragma once

// Internal to the SDL layer.

#include <algorithm>

#include "platform/sdl/turned_image.h"

namespace platform {

// The box that holds every pixel of a picture that is not wholly transparent, when keeping
// only that box is worth it: a title drawn over a wide panel is mostly clear margin, and on
// the software renderer a texture's every pixel is memory. The box has a clear border of
// kCropBorder pixels where the picture has them. Empty when the picture is small,
// wholly clear, or its shown pixels reach nearly to its edges.
//
// `alpha(x, y)` reads a pixel's alpha.
template <class Alpha>
PixelBox shownBounds(int width, int height, Alpha alpha);

// Pictures smaller than this many pixels are kept whole.
inline constexpr long kMinCroppedPicture = 128 * 128;
// Clear pixels kept on each side of the shown ones.
inline constexpr int kCropBorder = 2;
// A box is kept only when it leaves out at least a sixteenth of the picture: a title's
// frames, glow and all, leave out about a tenth.
inline constexpr long kCropSixteenthsKept = 15;

// Where a copy of `src` (in the picture's own pixels) over `dst` lands when the texture
// holds only `content` of it: `src` becomes the matching part of the texture's pixels and
// `dst` the part of the output it covers, mirrored with the copy when flipped. False when
// that part of the picture is wholly clear.
inline bool croppedPart(PixelBox content, PixelBox& src, Rect& dst, bool flipX, bool flipY);

template <class Alpha>
PixelBox shownBounds(int width, int height, Alpha alpha) {
  if (long(width) * long(height) < kMinCroppedPicture) return {};
  auto rowShows = [&](int y) {
    for (int x = 0; x < width; ++x)
      if (alpha(x, y) != 0) return true;
    return false;
  };
  int top = 0, bottom = height;
  while (top < height && !rowShows(top)) ++top;
  if (top == height) return {};
  while (bottom > top && !rowShows(bottom - 1)) --bottom;
  int left = width, right = 0;
  for (int y = top; y < bottom; ++y) {
    int x = 0;
    while (x < left && alpha(x, y) == 0) ++x;
    left = std::min(left, x);
    int r = width;
    while (r > right && alpha(r - 1, y) == 0) --r;
    right = std::max(right, r);
  }
  // A clear border round the box: a scaled or turned copy filters its edge pixels with the
  // clear ones beside them, as it does in the whole picture.
  left = std::max(0, left - kCropBorder);
  top = std::max(0, top - kCropBorder);
  right = std::min(width, right + kCropBorder);
  bottom = std::min(height, bottom + kCropBorder);
  const long kept = long(right - left) * long(bottom - top);
  if (kept * 16 > long(width) * long(height) * kCropSixteenthsKept) return {};
  return {left, top, right - left, bottom - top};
}

inline bool croppedPart(PixelBox content, PixelBox& src, Rect& dst, bool flipX, bool flipY) {
  if (src.w <= 0 || src.h <= 0) return false;
  const int l = std::max(src.x, content.x), t = std::max(src.y, content.y);
  const int r = std::min(src.x + src.w, content.x + content.w), b = std::min(src.y + src.h, content.y + content.h);
  if (r <= l || b <= t) return false;
  const float kx = dst.w / float(src.w), ky = dst.h / float(src.h);
  // Flipped, the source's left edge is drawn at the output's right.
  const int leftCut = flipX ? src.x + src.w - r : l - src.x;
  const int topCut = flipY ? src.y + src.h - b : t - src.y;
  dst = {dst.x + float(leftCut) * kx, dst.y + float(topCut) * ky, float(r - l) * kx, float(b - t) * ky};
  src = {l - content.x, t - content.y, r - l, b - t};
  return true;
}

}  // namespace platform
