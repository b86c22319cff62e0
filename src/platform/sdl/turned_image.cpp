#include "platform/sdl/turned_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr int kOne = 1 << 16;  // fixed point: 16 bits of fraction

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Cuts [first, last) to the columns c whose coordinate at + c x step lies in [lo, hi).
void keepWithin(int64_t at, int64_t step, int64_t lo, int64_t hi, int& first, int& last) {
  int64_t from = first, to = last;
  if (step == 0) {
    if (at < lo || at >= hi) to = from;
  } else if (step > 0) {
    from = std::max(from, -floorDiv(at - lo, step));  // ceil((lo - at) / step)
    to = std::min(to, -floorDiv(at - hi, step));
  } else {
    from = std::max(from, floorDiv(at - hi, -step) + 1);
    to = std::min(to, floorDiv(at - lo, -step) + 1);
  }
  from = std::clamp<int64_t>(from, first, last);
  first = int(from);
  last = int(std::clamp<int64_t>(to, from, last));
}

#if defined(__SSE2__)
// Bilinear between four opaque neighbours, `top` and `bottom` each two of them side by side,
// at fraction (fu, fv) in 1/256: a pixel's four channels in 16-bit lanes, two pixels a register.
uint32_t blendOpaque(uint64_t top, uint64_t bottom, uint32_t fu, uint32_t fv) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(top)), zero);
  const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(bottom)), zero);
  __m128i m = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(short(256 - fv))), _mm_mullo_epi16(b, _mm_set1_epi16(short(fv))));
  m = _mm_srli_epi16(_mm_add_epi16(m, half), 8);
  const short l = short(256 - fu), r = short(fu);
  m = _mm_mullo_epi16(m, _mm_set_epi16(r, r, r, r, l, l, l, l));
  m = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), half), 8);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(m, m))) | 0xFF000000u;
}

// Two samples at once, each from its four opaque neighbours, as blendOpaque gives them one by
// one: `a` and `b` are the top and bottom pairs of neighbours of the first sample, `c` and
// `d` those of the second.
uint64_t blendOpaqueTwo(uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint32_t fu1, uint32_t fv1, uint32_t fu2,
                        uint32_t fv2) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), whole = _mm_set1_epi16(256);
  // 32-bit lanes: top-left of each sample, then top-right of each; the same for the bottom.
  const __m128i top = _mm_unpacklo_epi32(_mm_cvtsi64_si128(int64_t(a)), _mm_cvtsi64_si128(int64_t(c)));
  const __m128i bottom = _mm_unpacklo_epi32(_mm_cvtsi64_si128(int64_t(b)), _mm_cvtsi64_si128(int64_t(d)));
  const __m128i fu = _mm_set_epi16(short(fu2), short(fu2), short(fu2), short(fu2), short(fu1), short(fu1), short(fu1),
                                   short(fu1));
  const __m128i fv = _mm_set_epi16(short(fv2), short(fv2), short(fv2), short(fv2), short(fv1), short(fv1), short(fv1),
                                   short(fv1));
  const __m128i gu = _mm_sub_epi16(whole, fu), gv = _mm_sub_epi16(whole, fv);
  auto down = [&](__m128i t, __m128i btm) {
    const __m128i m = _mm_add_epi16(_mm_mullo_epi16(t, gv), _mm_mullo_epi16(btm, fv));
    return _mm_srli_epi16(_mm_add_epi16(m, half), 8);
  };
  const __m128i left = down(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
  const __m128i right = down(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
  __m128i m = _mm_add_epi16(_mm_mullo_epi16(left, gu), _mm_mullo_epi16(right, fu));
  m = _mm_srli_epi16(_mm_add_epi16(m, half), 8);
  return uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(m, m))) | 0xFF000000FF000000ull;
}
#else
// Four 8-bit channels spread into 16-bit lanes, so one multiply weighs all of them.
uint64_t spread(uint32_t p) {
  const uint64_t v = p;
  return (v & 0x00FF00FFu) | ((v & 0xFF00FF00u) << 24);
}

// a + (b - a) x f / 256 in every lane, rounded.
uint64_t mix(uint64_t a, uint64_t b, uint32_t f) {
  constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
  constexpr uint64_t kHalf = 0x0080008000800080ull;
  return ((a * (256 - f) + b * f + kHalf) >> 8) & kLanes;
}

// Bilinear between four opaque neighbours, `top` and `bottom` each two of them side by side,
// at fraction (fu, fv) in 1/256.
uint32_t blendOpaque(uint64_t top, uint64_t bottom, uint32_t fu, uint32_t fv) {
  const uint64_t t = mix(spread(uint32_t(top)), spread(uint32_t(top >> 32)), fu);
  const uint64_t b = mix(spread(uint32_t(bottom)), spread(uint32_t(bottom >> 32)), fu);
  const uint64_t lanes = mix(t, b, fv);
  return uint32_t((lanes & 0x00FF00FFu) | ((lanes >> 24) & 0xFF00FF00u)) | 0xFF000000u;
}
#endif

// The colour of one sample from its four neighbours and their weights (in 1/65536, zero for
// a neighbour outside the picture), colours weighted by their alpha so that transparent
// neighbours do not darken an edge; 0 when it is less than half a level opaque.
uint32_t blendEdge(const uint8_t* const p[4], const int w[4]) {
  int64_t a[4], alpha = 0;
  for (int i = 0; i < 4; ++i) alpha += a[i] = int64_t(w[i]) * p[i][3];
  if (alpha < 32768) return 0;
  uint8_t o[4];
  for (int k = 0; k < 3; ++k)
    o[k] = uint8_t((a[0] * p[0][k] + a[1] * p[1][k] + a[2] * p[2][k] + a[3] * p[3][k] + alpha / 2) / alpha);
  o[3] = uint8_t(std::min<int64_t>(255, (alpha + 32768) >> 16));
  uint32_t v;
  std::memcpy(&v, o, 4);
  return v;
}

// One sample whose four neighbours all lie in the picture, at fraction (fu, fv) in 1/256
// from the top-left one.
uint32_t sampleInside(const uint8_t* q, size_t stride, uint32_t fu, uint32_t fv) {
  constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
  uint64_t top, bottom;
  std::memcpy(&top, q, 8);
  std::memcpy(&bottom, q + stride, 8);
  if (((top | bottom) & kAlphas) == 0) return 0;
  if ((top & bottom & kAlphas) == kAlphas) return blendOpaque(top, bottom, fu, fv);
  const uint8_t* p[4] = {q, q + 4, q + stride, q + stride + 4};
  const int gu = int(fu), gv = int(fv);
  const int w[4] = {(256 - gu) * (256 - gv), gu * (256 - gv), (256 - gu) * gv, gu * gv};
  return blendEdge(p, w);
}

// One sample at the picture's border, (iu, iv) its top-left neighbour: a neighbour outside
// the picture counts as transparent, so the edge fades over one pixel.
uint32_t sampleEdge(const uint8_t* src, int sw, int sh, int iu, int iv, uint32_t fu, uint32_t fv) {
  const size_t stride = size_t(sw) * 4;
  const bool left = iu >= 0, right = iu + 1 < sw, top = iv >= 0, bottom = iv + 1 < sh;
  const int gu = int(fu), gv = int(fv);
  const int w[4] = {left && top ? (256 - gu) * (256 - gv) : 0, right && top ? gu * (256 - gv) : 0,
                    left && bottom ? (256 - gu) * gv : 0, right && bottom ? gu * gv : 0};
  const int u0 = left ? iu : 0, u1 = right ? iu + 1 : sw - 1;
  const int v0 = top ? iv : 0, v1 = bottom ? iv + 1 : sh - 1;
  const uint8_t* p[4] = {src + size_t(v0) * stride + size_t(u0) * 4, src + size_t(v0) * stride + size_t(u1) * 4,
                         src + size_t(v1) * stride + size_t(u0) * 4, src + size_t(v1) * stride + size_t(u1) * 4};
  return blendEdge(p, w);
}

}  // namespace

PixelBox turnedBox(Rect dst, float degrees, Vec2 pivot, PixelBox clip, float reach) {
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
  if (reach < kAnyReach) {
    x0 = std::max(x0, pivot.x - reach);
    y0 = std::max(y0, pivot.y - reach);
    x1 = std::min(x1, pivot.x + reach);
    y1 = std::min(y1, pivot.y + reach);
  }
  const int bx0 = std::max(clip.x, int(std::floor(x0))), by0 = std::max(clip.y, int(std::floor(y0)));
  const int bx1 = std::min(clip.x + clip.w, int(std::ceil(x1))), by1 = std::min(clip.y + clip.h, int(std::ceil(y1)));
  if (bx1 <= bx0 || by1 <= by0) return {};
  return {bx0, by0, bx1 - bx0, by1 - by0};
}

float shownRadius(const Image& source) {
  const float cx = float(source.width) / 2, cy = float(source.height) / 2;
  float farthest = 0;  // squared, to the farthest pixel corner
  for (int y = 0; y < source.height; ++y) {
    const uint8_t* row = source.rgba.data() + size_t(y) * size_t(source.width) * 4;
    int x0 = 0, x1 = source.width - 1;
    while (x0 <= x1 && row[size_t(x0) * 4 + 3] == 0) ++x0;
    while (x1 >= x0 && row[size_t(x1) * 4 + 3] == 0) --x1;
    if (x0 > x1) continue;
    const float dy = std::max(std::abs(float(y) - cy), std::abs(float(y + 1) - cy));
    const float dx = std::max(std::abs(float(x0) - cx), std::abs(float(x1 + 1) - cx));
    farthest = std::max(farthest, dx * dx + dy * dy);
  }
  return std::sqrt(farthest);
}

void drawTurned(const Image& source, Rect dst, float degrees, Vec2 pivot, PixelBox box, uint8_t* out, int pitch,
                float reach) {
  const int sw = source.width, sh = source.height;
  if (box.w <= 0 || box.h <= 0) return;
  if (sw <= 0 || sh <= 0 || dst.w <= 0 || dst.h <= 0) {
    for (int row = 0; row < box.h; ++row) std::memset(out + ptrdiff_t(row) * pitch, 0, size_t(box.w) * 4);
    return;
  }
  // Output pixel centre -> unturned output point -> source pixel: one affine map, stepped
  // along each row by constant increments in fixed point.
  const float a = -degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(a), s = std::sin(a);
  const float kx = float(sw) / dst.w, ky = float(sh) / dst.h;
  const int64_t stepU = std::llround(double(c * kx) * kOne), stepV = std::llround(double(s * ky) * kOne);
  const uint8_t* src = source.rgba.data();
  const size_t stride = size_t(sw) * 4;
  for (int row = 0; row < box.h; ++row) {
    uint8_t* o = out + ptrdiff_t(row) * pitch;
    const float px = float(box.x) + 0.5f - pivot.x, py = float(box.y + row) + 0.5f - pivot.y;
    // Source coordinates (pixel centres at +0.5) of the row's first pixel.
    const int64_t u = std::llround(double(((pivot.x + px * c - py * s) - dst.x) * kx - 0.5f) * kOne);
    const int64_t v = std::llround(double(((pivot.y + px * s + py * c) - dst.y) * ky - 0.5f) * kOne);
    // Columns that sample the picture at all (within a pixel of it), and among them those
    // whose four neighbours all lie inside it.
    int first = 0, last = box.w;
    if (reach < kAnyReach) {
      // Columns whose centres lie within `reach` of the pivot, and a column more either way.
      const float half = py * py < reach * reach ? std::sqrt(reach * reach - py * py) : -1;
      const float from = pivot.x - half - float(box.x) - 0.5f, to = pivot.x + half - float(box.x) - 0.5f;
      if (half < 0 || to < -1 || from > float(box.w)) {
        last = 0;
      } else {
        first = std::max(0, int(std::floor(from)) - 1);
        last = std::min(box.w, int(std::ceil(to)) + 2);
      }
      if (last < first) last = first;
    }
    keepWithin(u, stepU, 1 - kOne, int64_t(sw) * kOne, first, last);
    keepWithin(v, stepV, 1 - kOne, int64_t(sh) * kOne, first, last);
    int inFirst = first, inLast = last;
    keepWithin(u, stepU, 0, int64_t(sw - 1) * kOne, inFirst, inLast);
    keepWithin(v, stepV, 0, int64_t(sh - 1) * kOne, inFirst, inLast);
    if (inFirst >= inLast) inFirst = inLast = last;
    std::memset(o, 0, size_t(first) * 4);
    std::memset(o + size_t(last) * 4, 0, size_t(box.w - last) * 4);
    auto edge = [&](int col) {
      const int64_t U = u + stepU * col, V = v + stepV * col;
      const uint32_t px32 = sampleEdge(src, sw, sh, int(U >> 16), int(V >> 16), uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255);
      std::memcpy(o + size_t(col) * 4, &px32, 4);
    };
    for (int col = first; col < inFirst; ++col) edge(col);
    int64_t U = u + stepU * inFirst, V = v + stepV * inFirst;
    int col = inFirst;
#if defined(__SSE2__)
    // Two columns a step where both are inside and opaque, the common case of a wheel's face.
    constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
    for (; col + 1 < inLast; col += 2, U += 2 * stepU, V += 2 * stepV) {
      const uint8_t* q1 = src + size_t(V >> 16) * stride + size_t(U >> 16) * 4;
      const uint8_t* q2 = src + size_t((V + stepV) >> 16) * stride + size_t((U + stepU) >> 16) * 4;
      uint64_t top1, bottom1, top2, bottom2;
      std::memcpy(&top1, q1, 8);
      std::memcpy(&bottom1, q1 + stride, 8);
      std::memcpy(&top2, q2, 8);
      std::memcpy(&bottom2, q2 + stride, 8);
      uint8_t* to = o + size_t(col) * 4;
      if ((top1 & bottom1 & top2 & bottom2 & kAlphas) == kAlphas) {
        const uint64_t two = blendOpaqueTwo(top1, bottom1, top2, bottom2, uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255,
                                            uint32_t((U + stepU) >> 8) & 255, uint32_t((V + stepV) >> 8) & 255);
        std::memcpy(to, &two, 8);
        continue;
      }
      const uint32_t first32 = sampleInside(q1, stride, uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255);
      const uint32_t second32 = sampleInside(q2, stride, uint32_t((U + stepU) >> 8) & 255, uint32_t((V + stepV) >> 8) & 255);
      std::memcpy(to, &first32, 4);
      std::memcpy(to + 4, &second32, 4);
    }
#endif
    for (; col < inLast; ++col, U += stepU, V += stepV) {
      const uint8_t* q = src + size_t(V >> 16) * stride + size_t(U >> 16) * 4;
      const uint32_t px32 = sampleInside(q, stride, uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255);
      std::memcpy(o + size_t(col) * 4, &px32, 4);
    }
    for (col = inLast; col < last; ++col) edge(col);
  }
}

}  // namespace platform
