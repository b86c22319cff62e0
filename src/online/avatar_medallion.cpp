/*
 * Builds a round, gold-rimmed medallion from the centred square of a picture, one output pixel at
 * a time. A pixel's distance from the centre gives two weights: one blends the photo into the rim,
 * the other becomes the alpha. Pixels outside the circle are skipped and keep the transparent
 * fill.
 */
#include "online/avatar_medallion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

// The gold of the built-in medallions' rims, from their light top to their amber bottom.
constexpr platform::Pixel kRimTop{255, 217, 102, 255};
constexpr platform::Pixel kRimBottom{200, 129, 26, 255};

// t must stay within 0 to 1 so the result fits a byte; 255 to 200 at 0.5 is 227.5, rounded to 228.
uint8_t mix(uint8_t a, uint8_t b, float t) {
  return static_cast<uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
}

platform::Pixel blend(platform::Pixel under, platform::Pixel over, float t) {
  return {mix(under.r, over.r, t), mix(under.g, over.g, t), mix(under.b, over.b, t),
          mix(under.a, over.a, t)};
}

}  // namespace

platform::Image avatarMedallion(const platform::Image& picture) {
  if (picture.empty()) return {};
  const int side = std::min(picture.width, picture.height);
  const int left = (picture.width - side) / 2, top = (picture.height - side) / 2;
  platform::Image out = platform::makeImage(side, side, {0, 0, 0, 0});
  const float radius = side / 2.0f;
  // Below a side of 34 the 6 % would be thinner than two pixels, so the floor takes over.
  const float rim = std::max(2.0f, side * 0.06f);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Measured at pixel centres; without the half the circle would sit off-centre.
      const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
      const float d = std::sqrt(dx * dx + dy * dy);
      // One pixel of soft edge outside, and one between the photo and the rim.
      const float inside = std::clamp(radius - d, 0.0f, 1.0f);
      if (inside <= 0) continue;
      platform::Pixel p = picture.pixelAt(left + x, top + y);
      p.a = 255;
      const float onRim = std::clamp(d - (radius - rim), 0.0f, 1.0f);
      const platform::Pixel gold = blend(kRimTop, kRimBottom, static_cast<float>(y) / side);
      p = blend(p, gold, onRim);
      p.a = static_cast<uint8_t>(std::lround(255 * inside));
      out.setPixel(x, y, p);
    }
  }
  return out;
}

}  // namespace game
