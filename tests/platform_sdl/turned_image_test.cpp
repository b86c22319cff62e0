#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/sdl/turned_image.h"

namespace {

using platform::Image;
using platform::PixelBox;
using platform::Rect;
using platform::Vec2;

// A picture with something in every corner: opaque colours that change from pixel to pixel,
// a transparent hole and a half-transparent band, so a sample taken from the wrong place, the
// wrong neighbour or with the wrong weight shows.
Image testPicture(int w, int h) {
  Image image = platform::makeImage(w, h);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      platform::Pixel p{uint8_t(x * 255 / w), uint8_t(y * 255 / h), uint8_t(seed >> 24), 255};
      if (x > w / 2 && x < w / 2 + 4 && y > h / 3) p.a = 0;
      if (y == h / 4 || y == h / 4 + 1) p.a = 120;
      image.setPixel(x, y, p);
    }
  return image;
}

// The turn written the plain way, in double precision: every output pixel's centre taken back
// to the picture, the four neighbours weighted by their distance and their alpha, a
// neighbour outside the picture transparent.
std::vector<uint8_t> referenceTurn(const Image& src, Rect dst, float degrees, Vec2 pivot, PixelBox box) {
  std::vector<uint8_t> out(size_t(box.w) * size_t(box.h) * 4, 0);
  const double a = -double(degrees) * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  for (int y = 0; y < box.h; ++y)
    for (int x = 0; x < box.w; ++x) {
      const double px = box.x + x + 0.5 - pivot.x, py = box.y + y + 0.5 - pivot.y;
      const double ox = pivot.x + px * c - py * s, oy = pivot.y + px * s + py * c;
      const double u = (ox - dst.x) * src.width / dst.w - 0.5, v = (oy - dst.y) * src.height / dst.h - 0.5;
      const int iu = int(std::floor(u)), iv = int(std::floor(v));
      const double fu = u - iu, fv = v - iv;
      double alpha = 0, rgb[3] = {0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const int sx = iu + (k & 1), sy = iv + (k >> 1);
        if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
        const platform::Pixel p = src.pixelAt(sx, sy);
        const double w = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv) * p.a;
        alpha += w;
        rgb[0] += w * p.r;
        rgb[1] += w * p.g;
        rgb[2] += w * p.b;
      }
      if (alpha < 0.5) continue;
      uint8_t* o = &out[(size_t(y) * size_t(box.w) + size_t(x)) * 4];
      for (int k = 0; k < 3; ++k) o[k] = uint8_t(std::lround(rgb[k] / alpha));
      o[3] = uint8_t(std::min(255L, std::lround(alpha)));
    }
  return out;
}

// Pixels of two turns that differ by more than `tolerance` in alpha, or in colour where both
// are opaque enough for their colour to show.
int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    bool off = std::abs(a[i + 3] - b[i + 3]) > tolerance;
    if (a[i + 3] > 16 && b[i + 3] > 16)
      for (size_t k = 0; k < 3; ++k) off = off || std::abs(a[i + k] - b[i + k]) > tolerance;
    n += off;
  }
  return n;
}

struct TurnCase {
  const char* what;
  int sourceW, sourceH;
  Rect dst;
  float degrees;
  Vec2 pivot;
};

class TurnedImage : public ::testing::TestWithParam<TurnCase> {};

// Every pixel of the box as the plain turn gives it, within rounding: the colours, the
// faded edge and the transparent pixels around the picture (the box is made larger than the
// turned picture, so its corners lie outside it).
TEST_P(TurnedImage, MatchesThePlainTurn) {
  const TurnCase& t = GetParam();
  const Image src = testPicture(t.sourceW, t.sourceH);
  PixelBox box = platform::turnedBox(t.dst, t.degrees, t.pivot, {-1000, -1000, 4000, 4000});
  box = {box.x - 3, box.y - 2, box.w + 6, box.h + 5};
  ASSERT_GT(box.w, 0);
  std::vector<uint8_t> fast(size_t(box.w) * size_t(box.h) * 4, 0xAB);
  platform::drawTurned(src, t.dst, t.degrees, t.pivot, box, fast.data(), box.w * 4);
  const std::vector<uint8_t> plain = referenceTurn(src, t.dst, t.degrees, t.pivot, box);
  EXPECT_EQ(differing(fast, plain, 2), 0);
}

const TurnCase kTurnCases[] = {
    {"unturned", 40, 30, {10, 20, 40, 30}, 0, {30, 35}},
    {"a little", 40, 30, {10, 20, 40, 30}, 7.5f, {30, 35}},
    {"diagonal", 40, 40, {0, 0, 40, 40}, 45, {20, 20}},
    {"quarter", 33, 21, {5.5f, 3.25f, 33, 21}, 90, {22, 13.75f}},
    {"upside down", 33, 21, {5, 3, 33, 21}, 180, {21.5f, 13.5f}},
    {"backwards", 40, 30, {10, 20, 40, 30}, -123.4f, {30, 35}},
    {"past a full turn", 40, 30, {10, 20, 40, 30}, 1720.3f, {30, 35}},
    {"about a corner", 40, 30, {10, 20, 40, 30}, 33, {10, 20}},
    {"magnified", 20, 15, {0, 0, 55, 41}, 21, {27.5f, 20.5f}},
    {"shrunk", 64, 48, {3, 4, 25, 19}, 200, {15.5f, 13.5f}},
    {"stretched one way", 30, 30, {0, 0, 60, 24}, 60, {30, 12}},
    {"unturned, shrunk between pixels", 40, 30, {10.5f, 20.25f, 36, 27}, 0, {28, 33}},
    {"one pixel", 1, 1, {4, 4, 6, 6}, 30, {7, 7}},
};

std::string caseName(const ::testing::TestParamInfo<TurnCase>& param) {
  std::string name = param.param.what;
  std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == ','; }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnedImage, ::testing::ValuesIn(kTurnCases), caseName);

// The same turns of the picture premultiplied, faded by a few amounts: the plain turn's alpha
// times the fade, and its colours wherever enough alpha is left for them to show (the
// premultiplied colours are rounded to whole levels, which shows at low alpha).
class TurnedPremultiplied : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedPremultiplied, MatchesThePlainTurnFaded) {
  const TurnCase& t = GetParam();
  Image src = testPicture(t.sourceW, t.sourceH);
  PixelBox box = platform::turnedBox(t.dst, t.degrees, t.pivot, {-1000, -1000, 4000, 4000});
  box = {box.x - 3, box.y - 2, box.w + 6, box.h + 5};
  const std::vector<uint8_t> plain = referenceTurn(src, t.dst, t.degrees, t.pivot, box);
  platform::premultiply(src);
  for (int fade : {255, 128, 30}) {
    SCOPED_TRACE(fade);
    std::vector<uint8_t> fast(size_t(box.w) * size_t(box.h) * 4, 0xAB);
    platform::drawTurnedPremultiplied(src, t.dst, t.degrees, t.pivot, box, fast.data(), box.w * 4, platform::kAnyReach,
                                      uint8_t(fade));
    int off = 0;
    for (size_t i = 0; i + 3 < fast.size(); i += 4) {
      const int alpha = plain[i + 3];
      bool bad = std::abs(fast[i + 3] - int(std::lround(alpha * fade / 255.0))) > 2;
      if (alpha >= 64 && fast[i + 3] > 0)
        for (size_t k = 0; k < 3; ++k) bad = bad || std::abs(fast[i + k] - plain[i + k]) > 3;
      off += bad;
    }
    EXPECT_EQ(off, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnedPremultiplied, ::testing::ValuesIn(kTurnCases), caseName);

// Every colour at every alpha comes out as c x a / 255 rounded, alpha kept, in pixel runs of
// any length.
TEST(Premultiply, GivesEachColourTimesItsAlpha) {
  constexpr int kPixels = 256 * 256 + 3;
  Image image = platform::makeImage(kPixels, 1);
  auto colour = [](int i) { return platform::Pixel{uint8_t(i), uint8_t(255 - i % 256), uint8_t(i * 7), uint8_t(i >> 8)}; };
  for (int i = 0; i < kPixels; ++i) image.setPixel(i, 0, colour(i));
  platform::premultiply(image);
  int off = 0;
  for (int i = 0; i < kPixels; ++i) {
    const platform::Pixel was = colour(i), got = image.pixelAt(i, 0);
    auto times = [&](uint8_t c) { return int(std::lround(c * was.a / 255.0)); };
    off += got.r != times(was.r) || got.g != times(was.g) || got.b != times(was.b) || got.a != was.a;
  }
  EXPECT_EQ(off, 0);
}

// A box cut by a clip holds the same pixels as that part of the whole box, and the turn
// writes nothing past the box's width in a wider row.
TEST(TurnedImageClip, ACutBoxIsThatPartOfTheWhole) {
  const Image src = testPicture(50, 40);
  const Rect dst{100, 80, 50, 40};
  const Vec2 pivot{125, 100};
  const float degrees = 28;
  const PixelBox whole = platform::turnedBox(dst, degrees, pivot, {0, 0, 1280, 720});
  const PixelBox clip{whole.x + 7, whole.y + 5, 20, 16};
  const PixelBox cut = platform::turnedBox(dst, degrees, pivot, clip);
  ASSERT_EQ(cut.x, clip.x);
  ASSERT_EQ(cut.w, clip.w);
  ASSERT_EQ(cut.h, clip.h);
  std::vector<uint8_t> all(size_t(whole.w) * size_t(whole.h) * 4);
  platform::drawTurned(src, dst, degrees, pivot, whole, all.data(), whole.w * 4);
  const int pitch = (cut.w + 3) * 4;
  std::vector<uint8_t> part(size_t(pitch) * size_t(cut.h), 0xCD);
  platform::drawTurned(src, dst, degrees, pivot, cut, part.data(), pitch);
  for (int y = 0; y < cut.h; ++y) {
    for (int x = 0; x < cut.w; ++x)
      for (int k = 0; k < 4; ++k) {
        const int a = all[(size_t(y + cut.y - whole.y) * size_t(whole.w) + size_t(x + cut.x - whole.x)) * 4 + size_t(k)];
        const int b = part[size_t(y) * size_t(pitch) + size_t(x) * 4 + size_t(k)];
        EXPECT_LE(std::abs(a - b), 1) << x << "," << y;
      }
    for (int x = cut.w * 4; x < pitch; ++x) EXPECT_EQ(part[size_t(y) * size_t(pitch) + size_t(x)], 0xCD) << "row " << y;
  }
}

// A round picture: opaque inside a circle of `radius` about its centre, transparent around.
Image discPicture(int side, float radius) {
  Image image = testPicture(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const float dx = float(x) + 0.5f - float(side) / 2, dy = float(y) + 0.5f - float(side) / 2;
      if (dx * dx + dy * dy > radius * radius) image.setPixel(x, y, {0, 0, 0, 0});
    }
  return image;
}

TEST(TurnedImageReach, APictureReachesItsFarthestShowingPixel) {
  struct Case {
    const char* what;
    Image image;
    float low, high;
  };
  Image corner = platform::makeImage(20, 10, {0, 0, 0, 0});
  corner.setPixel(19, 0, {255, 255, 255, 1});
  const Case cases[] = {
      {"opaque: its corners", testPicture(30, 40), 25, 25},
      {"transparent: nothing", platform::makeImage(8, 8, {0, 0, 0, 0}), 0, 0},
      {"one faint pixel in a corner", corner, 11.18f, 11.19f},
      {"round: its radius", discPicture(60, 24), 24, 25.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float reach = platform::shownRadius(c.image);
    EXPECT_GE(reach, c.low - 1e-3f);
    EXPECT_LE(reach, c.high + 1e-3f);
  }
}

// A round picture turned within its reach: a smaller box (a turned square's corners are
// left out) and, inside it, the same pixels as a turn with no reach (up to the last bit of a
// sample's place, stepped from another first column).
TEST(TurnedImageReach, ARoundPictureTurnsInASmallerBoxToTheSamePixels) {
  const Image disc = discPicture(64, 30);
  const Rect dst{40, 30, 96, 96};  // magnified by 1.5
  const Vec2 pivot{88, 78};
  const float reach = (platform::shownRadius(disc) + 2) * 1.5f;
  for (float degrees : {0.f, 45.f, 100.f}) {
    SCOPED_TRACE(degrees);
    const PixelBox whole = platform::turnedBox(dst, degrees, pivot, {0, 0, 400, 400});
    const PixelBox round = platform::turnedBox(dst, degrees, pivot, {0, 0, 400, 400}, reach);
    if (degrees == 45.f) {
      EXPECT_LT(round.w, whole.w * 3 / 4);
    }
    std::vector<uint8_t> all(size_t(whole.w) * size_t(whole.h) * 4);
    platform::drawTurned(disc, dst, degrees, pivot, whole, all.data(), whole.w * 4);
    std::vector<uint8_t> near(size_t(round.w) * size_t(round.h) * 4, 0xEF);
    platform::drawTurned(disc, dst, degrees, pivot, round, near.data(), round.w * 4, reach);
    int shown = 0, differ = 0;
    for (int y = 0; y < whole.h; ++y)
      for (int x = 0; x < whole.w; ++x) {
        const uint8_t* a = &all[(size_t(y) * size_t(whole.w) + size_t(x)) * 4];
        const int rx = x + whole.x - round.x, ry = y + whole.y - round.y;
        const bool inside = rx >= 0 && ry >= 0 && rx < round.w && ry < round.h;
        const uint8_t* b = inside ? &near[(size_t(ry) * size_t(round.w) + size_t(rx)) * 4] : nullptr;
        shown += a[3] > 0;
        if (!b) {
          differ += a[3] != 0;
          continue;
        }
        for (int k = 0; k < 4; ++k) differ += std::abs(a[k] - b[k]) > 1;
      }
    EXPECT_GT(shown, 2500);
    EXPECT_EQ(differ, 0);
  }
}

struct BoxCase {
  const char* what;
  Rect dst;
  float degrees;
  PixelBox clip;
  PixelBox expected;
};

TEST(TurnedBox, CoversTheTurnedRectCutToTheClip) {
  const BoxCase cases[] = {
      {"unturned, on whole pixels", {10, 20, 30, 40}, 0, {0, 0, 100, 100}, {10, 20, 30, 40}},
      {"unturned, between pixels", {10.5f, 20.25f, 30, 40}, 0, {0, 0, 100, 100}, {10, 20, 31, 41}},
      {"a quarter turn swaps the sides", {0.3f, 0.3f, 40, 20}, 90, {-100, -100, 200, 200}, {10, -10, 21, 41}},
      {"diagonal", {0, 0, 100, 100}, 45, {-100, -100, 400, 400}, {-21, -21, 142, 142}},
      {"cut by the clip", {0, 0, 100, 100}, 45, {0, 10, 50, 60}, {0, 10, 50, 60}},
      {"outside the clip", {0, 0, 10, 10}, 30, {50, 50, 10, 10}, {0, 0, 0, 0}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 pivot{c.dst.x + c.dst.w / 2, c.dst.y + c.dst.h / 2};
    const PixelBox b = platform::turnedBox(c.dst, c.degrees, pivot, c.clip);
    EXPECT_EQ(b.x, c.expected.x);
    EXPECT_EQ(b.y, c.expected.y);
    EXPECT_EQ(b.w, c.expected.w);
    EXPECT_EQ(b.h, c.expected.h);
  }
}

}  // namespace
