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

// Two bilinear samples at once, all four channels alike, in 16-bit lanes (the first sample's
// four low): `a` and `b` are the top and bottom pairs of neighbours of the first sample, `c`
// and `d` those of the second.
__m128i blendLanes(uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint32_t fu1, uint32_t fv1, uint32_t fu2,
                   uint32_t fv2) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), whole = _mm_set1_epi16(256);
  // 32-bit lanes: top-left of each sample, then top-right of each; the same for the bottom.
  const __m128i top = _mm_unpacklo_epi32(_mm_cvtsi64_si128(int64_t(a)), _mm_cvtsi64_si128(int64_t(c)));
  const __m128i bottom = _mm_unpacklo_epi32(_mm_cvtsi64_si128(int64_t(b)), _mm_cvtsi64_si128(int64_t(d)));
  // Each sample's fractions over its four lanes, by shuffles (cheaper than setting lanes one
  // by one): 16-bit lanes fu1 fv1 fu1 fv1 fu2 fv2 fu2 fv2 first.
  const __m128i f1 = _mm_cvtsi32_si128(int(fu1 | (fv1 << 16))), f2 = _mm_cvtsi32_si128(int(fu2 | (fv2 << 16)));
  const __m128i f = _mm_unpacklo_epi64(_mm_unpacklo_epi32(f1, f1), _mm_unpacklo_epi32(f2, f2));
  const __m128i fu = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f, 0x00), 0x00);
  const __m128i fv = _mm_shufflehi_epi16(_mm_shufflelo_epi16(f, 0x55), 0x55);
  const __m128i gu = _mm_sub_epi16(whole, fu), gv = _mm_sub_epi16(whole, fv);
  auto down = [&](__m128i t, __m128i btm) {
    const __m128i m = _mm_add_epi16(_mm_mullo_epi16(t, gv), _mm_mullo_epi16(btm, fv));
    return _mm_srli_epi16(_mm_add_epi16(m, half), 8);
  };
  const __m128i left = down(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
  const __m128i right = down(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
  __m128i m = _mm_add_epi16(_mm_mullo_epi16(left, gu), _mm_mullo_epi16(right, fu));
  return _mm_srli_epi16(_mm_add_epi16(m, half), 8);
}

// Two samples, each from its four opaque neighbours, as blendOpaque gives them one by one.
uint64_t blendOpaqueTwo(uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint32_t fu1, uint32_t fv1, uint32_t fu2,
                        uint32_t fv2) {
  const __m128i m = blendLanes(a, b, c, d, fu1, fv1, fu2, fv2);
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

// The four neighbours of a sample at the picture's border, (iu, iv) the top-left one, and
// their weights: a neighbour outside the picture weighs nothing (it counts as transparent), so
// the edge fades over one pixel.
void edgeNeighbours(const uint8_t* src, int sw, int sh, int iu, int iv, uint32_t fu, uint32_t fv, const uint8_t* p[4],
                    int w[4]) {
  const size_t stride = size_t(sw) * 4;
  const bool left = iu >= 0, right = iu + 1 < sw, top = iv >= 0, bottom = iv + 1 < sh;
  const int gu = int(fu), gv = int(fv);
  w[0] = left && top ? (256 - gu) * (256 - gv) : 0;
  w[1] = right && top ? gu * (256 - gv) : 0;
  w[2] = left && bottom ? (256 - gu) * gv : 0;
  w[3] = right && bottom ? gu * gv : 0;
  const int u0 = left ? iu : 0, u1 = right ? iu + 1 : sw - 1;
  const int v0 = top ? iv : 0, v1 = bottom ? iv + 1 : sh - 1;
  p[0] = src + size_t(v0) * stride + size_t(u0) * 4;
  p[1] = src + size_t(v0) * stride + size_t(u1) * 4;
  p[2] = src + size_t(v1) * stride + size_t(u0) * 4;
  p[3] = src + size_t(v1) * stride + size_t(u1) * 4;
}

// One sample at the picture's border.
uint32_t sampleEdge(const uint8_t* src, int sw, int sh, int iu, int iv, uint32_t fu, uint32_t fv) {
  const uint8_t* p[4];
  int w[4];
  edgeNeighbours(src, sw, sh, iu, iv, fu, fv, p, w);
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

namespace {

// How the turn reads its source: straight colours, weighted by their alpha where a sample's
// neighbours are not all opaque (the small sprites, turned once per angle step).
struct StraightSamples {
  uint32_t inside(const uint8_t* q, size_t stride, uint32_t fu, uint32_t fv) const {
    return sampleInside(q, stride, fu, fv);
  }
  uint32_t edge(const uint8_t* src, int sw, int sh, int iu, int iv, uint32_t fu, uint32_t fv) const {
    return sampleEdge(src, sw, sh, iu, iv, fu, fv);
  }
#if defined(__SSE2__)
  // Two samples whose eight neighbours all lie inside; false to take them one by one.
  bool two(uint64_t top1, uint64_t bottom1, uint64_t top2, uint64_t bottom2, const uint32_t f[4], uint8_t* to) const {
    constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
    if ((top1 & bottom1 & top2 & bottom2 & kAlphas) != kAlphas) return false;
    const uint64_t two = blendOpaqueTwo(top1, bottom1, top2, bottom2, f[0], f[1], f[2], f[3]);
    std::memcpy(to, &two, 8);
    return true;
  }
#endif
};

// 255 x 256 / a, rounded (0 for 0): a premultiplied colour c <= a times this, over 256, is
// its straight colour, and the product stays within 16 bits.
struct Reciprocals {
  uint16_t of[256];
  Reciprocals() {
    of[0] = 0;
    for (uint32_t a = 1; a < 256; ++a) of[a] = uint16_t((255u * 256u + a / 2) / a);
  }
};
const Reciprocals kReciprocals;

// What alpha is multiplied by, over 256, to scale it by fade / 255 (255 leaves it).
uint32_t fadeFactor(uint32_t fade) { return fade + (fade >> 7); }

// A premultiplied sample made straight, its alpha scaled by `fade`.
uint32_t straightened(uint32_t p, uint32_t fade) {
  const uint32_t a = p >> 24;
  const uint32_t k = kReciprocals.of[a];
  auto channel = [&](int shift) { return ((std::min((p >> shift) & 255, a) * k + 128) >> 8) << shift; };
  const uint32_t faded = std::min<uint32_t>(255, (a * fadeFactor(fade) + 128) >> 8);
  if (faded == 0) return 0;
  return channel(0) | channel(8) | channel(16) | (faded << 24);
}

#if defined(__SSE2__)
// Two premultiplied samples in 16-bit lanes (as blendLanes gives them) made straight, as
// straightened does one: each colour held to its alpha, times its alpha's reciprocal.
uint64_t straightenedTwo(__m128i m, uint32_t fade) {
  const uint32_t a1 = uint32_t(_mm_extract_epi16(m, 3)), a2 = uint32_t(_mm_extract_epi16(m, 7));
  const short f = short(fadeFactor(fade)), k1 = short(kReciprocals.of[a1]), k2 = short(kReciprocals.of[a2]);
  const __m128i alphas = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, 0xFF), 0xFF);
  const __m128i held = _mm_min_epi16(m, alphas);
  // The multipliers k1 k1 k1 f k2 k2 k2 f, by shuffles.
  const __m128i m1 = _mm_shufflelo_epi16(_mm_cvtsi32_si128(int(uint16_t(k1)) | (int(f) << 16)), 0x40);
  const __m128i m2 = _mm_shufflelo_epi16(_mm_cvtsi32_si128(int(uint16_t(k2)) | (int(f) << 16)), 0x40);
  __m128i v = _mm_mullo_epi16(held, _mm_unpacklo_epi64(m1, m2));
  v = _mm_srli_epi16(_mm_add_epi16(v, _mm_set1_epi16(128)), 8);
  uint64_t two = uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(v, v)));
  // A sample faded to nothing is wholly transparent.
  if ((two & 0xFF000000ull) == 0) two &= ~0xFFFFFFFFull;
  if ((two & 0xFF00000000000000ull) == 0) two &= 0xFFFFFFFFull;
  return two;
}
#endif

// A bilinear sample of premultiplied neighbours: all four channels weigh the same, so an
// edge needs no division; the neighbours outside the picture are transparent (zero).
uint32_t premultipliedSample(const uint8_t* const p[4], const int w[4]) {
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const int64_t sum = int64_t(w[0]) * p[0][k] + int64_t(w[1]) * p[1][k] + int64_t(w[2]) * p[2][k] + int64_t(w[3]) * p[3][k];
    out |= uint32_t(std::min<int64_t>(255, (sum + 32768) >> 16)) << (8 * k);
  }
  return out;
}

// How the turn reads a premultiplied source (the composed wheel as it was drawn, a picture
// faded on the CPU): the plain bilinear mix of all four channels, made straight at the end.
struct PremultipliedSamples {
  uint32_t fade;
  uint32_t inside(const uint8_t* q, size_t stride, uint32_t fu, uint32_t fv) const {
    const uint8_t* p[4] = {q, q + 4, q + stride, q + stride + 4};
    const int gu = int(fu), gv = int(fv);
    const int w[4] = {(256 - gu) * (256 - gv), gu * (256 - gv), (256 - gu) * gv, gu * gv};
    return straightened(premultipliedSample(p, w), fade);
  }
  uint32_t edge(const uint8_t* src, int sw, int sh, int iu, int iv, uint32_t fu, uint32_t fv) const {
    const uint8_t* p[4];
    int w[4];
    edgeNeighbours(src, sw, sh, iu, iv, fu, fv, p, w);
    return straightened(premultipliedSample(p, w), fade);
  }
#if defined(__SSE2__)
  bool two(uint64_t top1, uint64_t bottom1, uint64_t top2, uint64_t bottom2, const uint32_t f[4], uint8_t* to) const {
    constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
    if (((top1 | bottom1 | top2 | bottom2) & kAlphas) == 0) {
      std::memset(to, 0, 8);
      return true;
    }
    const __m128i m = blendLanes(top1, bottom1, top2, bottom2, f[0], f[1], f[2], f[3]);
    const uint64_t two = fade == 255 && (top1 & bottom1 & top2 & bottom2 & kAlphas) == kAlphas
                             ? uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(m, m)))
                             : straightenedTwo(m, fade);
    std::memcpy(to, &two, 8);
    return true;
  }
#endif
};

template <class Samples>
void turnRows(const Samples& samples, const Image& source, Rect dst, float degrees, Vec2 pivot, PixelBox box,
              uint8_t* out, int pitch, float reach) {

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
      const uint32_t px32 = samples.edge(src, sw, sh, int(U >> 16), int(V >> 16), uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255);
      std::memcpy(o + size_t(col) * 4, &px32, 4);
    };
    for (int col = first; col < inFirst; ++col) edge(col);
    int64_t U = u + stepU * inFirst, V = v + stepV * inFirst;
    int col = inFirst;
#if defined(__SSE2__)
    // Two columns a step where all their neighbours are inside, the common case of a wheel's face.
    for (; col + 1 < inLast; col += 2, U += 2 * stepU, V += 2 * stepV) {
      const uint8_t* q1 = src + size_t(V >> 16) * stride + size_t(U >> 16) * 4;
      const uint8_t* q2 = src + size_t((V + stepV) >> 16) * stride + size_t((U + stepU) >> 16) * 4;
      uint64_t top1, bottom1, top2, bottom2;
      std::memcpy(&top1, q1, 8);
      std::memcpy(&bottom1, q1 + stride, 8);
      std::memcpy(&top2, q2, 8);
      std::memcpy(&bottom2, q2 + stride, 8);
      uint8_t* to = o + size_t(col) * 4;
      const uint32_t f[4] = {uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255, uint32_t((U + stepU) >> 8) & 255,
                             uint32_t((V + stepV) >> 8) & 255};
      if (samples.two(top1, bottom1, top2, bottom2, f, to)) continue;
      const uint32_t first32 = samples.inside(q1, stride, f[0], f[1]);
      const uint32_t second32 = samples.inside(q2, stride, f[2], f[3]);
      std::memcpy(to, &first32, 4);
      std::memcpy(to + 4, &second32, 4);
    }
#endif
    for (; col < inLast; ++col, U += stepU, V += stepV) {
      const uint8_t* q = src + size_t(V >> 16) * stride + size_t(U >> 16) * 4;
      const uint32_t px32 = samples.inside(q, stride, uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255);
      std::memcpy(o + size_t(col) * 4, &px32, 4);
    }
    for (col = inLast; col < last; ++col) edge(col);
  }
}

}  // namespace

void drawTurned(const Image& source, Rect dst, float degrees, Vec2 pivot, PixelBox box, uint8_t* out, int pitch,
                float reach) {
  turnRows(StraightSamples{}, source, dst, degrees, pivot, box, out, pitch, reach);
}

void drawTurnedPremultiplied(const Image& source, Rect dst, float degrees, Vec2 pivot, PixelBox box, uint8_t* out,
                             int pitch, float reach, uint8_t fade) {
  const bool oneToOne = std::fmod(degrees, 360.f) == 0 && dst.w == float(source.width) &&
                        dst.h == float(source.height) && dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y);
  if (!oneToOne || source.empty()) {
    turnRows(PremultipliedSamples{fade}, source, dst, degrees, pivot, box, out, pitch, reach);
    return;
  }
  // Unturned at its own size (a veil fading in): every sample is one source pixel.
  const int left = int(dst.x), top = int(dst.y);
  for (int row = 0; row < box.h; ++row) {
    uint8_t* o = out + ptrdiff_t(row) * pitch;
    std::memset(o, 0, size_t(box.w) * 4);
    const int y = box.y + row - top;
    if (y < 0 || y >= source.height) continue;
    const int first = std::clamp(left - box.x, 0, box.w), last = std::clamp(left + source.width - box.x, first, box.w);
    const uint8_t* s = source.rgba.data() + (size_t(y) * size_t(source.width) + size_t(box.x + first - left)) * 4;
    int col = first;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; col + 1 < last; col += 2, s += 8) {
      uint64_t two;
      std::memcpy(&two, s, 8);
      two = straightenedTwo(_mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(two)), zero), fade);
      std::memcpy(o + size_t(col) * 4, &two, 8);
    }
#endif
    for (; col < last; ++col, s += 4) {
      uint32_t p;
      std::memcpy(&p, s, 4);
      p = straightened(p, fade);
      std::memcpy(o + size_t(col) * 4, &p, 4);
    }
  }
}

void premultiply(Image& image) {
  uint8_t* p = image.rgba.data();
  const size_t n = image.rgba.size() / 4;
  size_t i = 0;
#if defined(__SSE2__)
  // Four pixels a step, in two halves of 16-bit lanes; alpha itself is kept.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  auto times = [&](__m128i v) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, a), half);
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    return _mm_or_si128(_mm_and_si128(alphaLanes, v), _mm_andnot_si128(alphaLanes, t));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * 4));
    const __m128i lo = times(_mm_unpacklo_epi8(v, zero)), hi = times(_mm_unpackhi_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * 4), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t a = p[i * 4 + 3];
    // c x a / 255, rounded, without a division.
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t t = p[i * 4 + k] * a + 128;
      p[i * 4 + k] = uint8_t((t + (t >> 8)) >> 8);
    }
  }
}

}  // namespace platform
