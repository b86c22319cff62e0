#include "platform/sdl/turned_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace platform {

PixelBox turnedBox(Rect dst, float degrees, Vec2 pivot, PixelBox clip) {
  const float a = degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(a), s = std::sin(a);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 p : {Vec2{dst.x, dst.y}, Vec2{dst.x + dst.w, dst.y}, Vec2{dst.x, dst.y + dst.h},
                 Vec2{dst.x + dst.w, dst.y + dst.h}}) {
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    const float x = pivot.x + dx * c - dy * s, y = pivot.y + dx * s + dy * c;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  const int bx0 = std::max(clip.x, int(std::floor(x0))), by0 = std::max(clip.y, int(std::floor(y0)));
  const int bx1 = std::min(clip.x + clip.w, int(std::ceil(x1))), by1 = std::min(clip.y + clip.h, int(std::ceil(y1)));
  if (bx1 <= bx0 || by1 <= by0) return {};
  return {bx0, by0, bx1 - bx0, by1 - by0};
}

void drawTurned(const Image& source, Rect dst, float degrees, Vec2 pivot, PixelBox box, uint8_t* out, int pitch) {
  const int sw = source.width, sh = source.height;
  if (sw <= 0 || sh <= 0 || dst.w <= 0 || dst.h <= 0) return;
  // Output pixel centre -> unturned output point -> source pixel: one affine map, stepped
  // along each row by constant increments.
  const float a = -degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(a), s = std::sin(a);
  const float kx = float(sw) / dst.w, ky = float(sh) / dst.h;
  const float dux = c * kx, dvx = s * ky;  // per step right
  const uint8_t* src = source.rgba.data();
  const size_t stride = size_t(sw) * 4;
  for (int row = 0; row < box.h; ++row) {
    uint8_t* o = out + ptrdiff_t(row) * pitch;
    std::memset(o, 0, size_t(box.w) * 4);
    const float px = float(box.x) + 0.5f - pivot.x, py = float(box.y + row) + 0.5f - pivot.y;
    // Source coordinates (pixel centres at +0.5) of the row's first pixel.
    float u = ((pivot.x + px * c - py * s) - dst.x) * kx - 0.5f;
    float v = ((pivot.y + px * s + py * c) - dst.y) * ky - 0.5f;
    for (int col = 0; col < box.w; ++col, u += dux, v += dvx, o += 4) {
      if (u <= -1 || v <= -1 || u >= float(sw) || v >= float(sh)) continue;
      // u > -1, so truncating u + 1 floors it.
      const int iu = int(u + 1) - 1, iv = int(v + 1) - 1;
      const int fu = int((u - float(iu)) * 256), fv = int((v - float(iv)) * 256);
      // Weights in 1/65536; a neighbour outside the picture counts as transparent, so the
      // picture's edge fades over one pixel.
      const bool left = iu >= 0, right = iu + 1 < sw, top = iv >= 0, bottom = iv + 1 < sh;
      const int w00 = left && top ? (256 - fu) * (256 - fv) : 0;
      const int w10 = right && top ? fu * (256 - fv) : 0;
      const int w01 = left && bottom ? (256 - fu) * fv : 0;
      const int w11 = right && bottom ? fu * fv : 0;
      const int u0 = left ? iu : 0, u1 = right ? iu + 1 : sw - 1;
      const int v0 = top ? iv : 0, v1 = bottom ? iv + 1 : sh - 1;
      const uint8_t* p00 = src + size_t(v0) * stride + size_t(u0) * 4;
      const uint8_t* p10 = src + size_t(v0) * stride + size_t(u1) * 4;
      const uint8_t* p01 = src + size_t(v1) * stride + size_t(u0) * 4;
      const uint8_t* p11 = src + size_t(v1) * stride + size_t(u1) * 4;
      if ((p00[3] & p10[3] & p01[3] & p11[3]) == 255 && w00 + w10 + w01 + w11 == 65536) {
        for (int k = 0; k < 3; ++k)
          o[k] = uint8_t((w00 * p00[k] + w10 * p10[k] + w01 * p01[k] + w11 * p11[k] + 32768) >> 16);
        o[3] = 255;
        continue;
      }
      // Colours weighted by their alpha, so transparent neighbours do not darken the edge.
      const int64_t a00 = int64_t(w00) * p00[3], a10 = int64_t(w10) * p10[3], a01 = int64_t(w01) * p01[3],
                    a11 = int64_t(w11) * p11[3];
      const int64_t alpha = a00 + a10 + a01 + a11;
      if (alpha < 32768) continue;
      for (int k = 0; k < 3; ++k)
        o[k] = uint8_t((a00 * p00[k] + a10 * p10[k] + a01 * p01[k] + a11 * p11[k] + alpha / 2) / alpha);
      o[3] = uint8_t(std::min<int64_t>(255, (alpha + 32768) >> 16));
    }
  }
}

}  // namespace platform
