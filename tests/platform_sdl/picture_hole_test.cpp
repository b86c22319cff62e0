#include "platform/sdl/picture_hole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace platform {
namespace {

// A picture's alpha as a rule of x and y.
struct Shape {
  const char* name;
  int width, height;
  std::function<int(int, int)> alpha;
  long minHoleArea;  // the box must be at least this large (0: must be empty)
};

// A frame with borders `b` pixels wide and inner corners rounded by `radius`.
std::function<int(int, int)> frame(int w, int h, int b, int radius) {
  return [=](int x, int y) {
    if (x < b || y < b || x >= w - b || y >= h - b) return 255;
    const int ix = std::min(x - b, w - b - 1 - x), iy = std::min(y - b, h - b - 1 - y);
    if (ix < radius && iy < radius && std::hypot(radius - ix, radius - iy) > radius) return 200;
    return 0;
  };
}

TEST(TransparentHole, IsClearAndLargeInFramesAndEmptyElsewhere) {
  const std::vector<Shape> shapes{
      {"a square-cornered frame: all of its inside", 400, 300, frame(400, 300, 20, 0), 360L * 260},
      {"a frame with rounded inner corners", 710, 450, frame(710, 450, 30, 40), 500L * 300},
      {"a frame with a speck inside, off the centre lines", 400, 300,
       [f = frame(400, 300, 20, 0)](int x, int y) { return x == 60 && y == 50 ? 10 : f(x, y); }, 200L * 150},
      {"a solid panel", 400, 300, [](int, int) { return 255; }, 0},
      {"a picture clear in the middle but too small to matter", 100, 100, frame(100, 100, 10, 0), 0},
      {"a ring: clear at the centre only", 300, 300,
       [](int x, int y) { return std::hypot(x - 150, y - 150) < 3 ? 0 : 255; }, 0},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    const PixelBox hole = transparentHole(s.width, s.height, s.alpha);
    if (s.minHoleArea == 0) {
      EXPECT_TRUE(hole.w <= 0 || hole.h <= 0);
    } else {
      EXPECT_GE(long(hole.w) * long(hole.h), s.minHoleArea);
    }
    for (int y = hole.y; y < hole.y + hole.h; ++y)
      for (int x = hole.x; x < hole.x + hole.w; ++x) ASSERT_EQ(s.alpha(x, y), 0) << x << "," << y;
  }
}

}  // namespace
}  // namespace platform
