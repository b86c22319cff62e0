#include "platform/sdl/letterbox.h"

#include <gtest/gtest.h>


namespace platform {
namespace {

struct FitCase {
  int w, h;
  float scale, offsetX, offsetY;
};

class FitCanvasTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCanvasTest, CentresTheCanvasAtUniformScale) {
  const FitCase c = GetParam();
  const Letterbox box = fitCanvas(c.w, c.h);
  EXPECT_FLOAT_EQ(box.scale, c.scale);
  EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
  EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
  // The canvas corners land on the computed place, and map back.
  const Vec2 bottomRight = box.toOutput(Vec2{1280, 720});
  EXPECT_FLOAT_EQ(bottomRight.x, c.offsetX + 1280 * c.scale);
  EXPECT_FLOAT_EQ(bottomRight.y, c.offsetY + 720 * c.scale);
  const Vec2 back = box.toCanvas(Vec2{c.offsetX + 64 * c.scale, c.offsetY + 36 * c.scale});
  EXPECT_NEAR(back.x, 64, 1e-3);
  EXPECT_NEAR(back.y, 36, 1e-3);
  // A point in a bar maps outside the canvas, so nothing on the canvas is hit by it.
  if (c.offsetX > 0) {
    EXPECT_LT(box.toCanvas(Vec2{c.offsetX / 2, float(c.h) / 2}).x, 0);
  }
  if (c.offsetY > 0) {
    EXPECT_LT(box.toCanvas(Vec2{float(c.w) / 2, c.offsetY / 2}).y, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, FitCanvasTest,
                         ::testing::Values(FitCase{1280, 720, 1, 0, 0},     // design size
                                           FitCase{1920, 1080, 1.5f, 0, 0}, // same shape, larger
                                           FitCase{640, 360, 0.5f, 0, 0},   // same shape, smaller
                                           FitCase{1280, 1024, 1, 0, 152},  // taller: bars above and below
                                           FitCase{2560, 720, 1, 640, 0},   // wider: bars left and right
                                           FitCase{1000, 1000, 0.78125f, 0, 218},
                                           FitCase{1281, 720, 1, 0, 0}));   // odd spare pixel: offset floors

TEST(FitCanvas, EmptyOutputKeepsMappingFinite) {
  const Letterbox box = fitCanvas(0, 0);
  EXPECT_EQ(box.scale, 1);
  EXPECT_EQ(box.toCanvas(Vec2{10, 20}), (Vec2{10, 20}));
}

TEST(LetterboxRect, ScalesSizeAndOffsetsPosition) {
  const Letterbox box = fitCanvas(1280, 1024);
  EXPECT_EQ(box.toOutput(Rect{100, 50, 200, 100}), (Rect{100, 202, 200, 100}));
  EXPECT_EQ(fitCanvas(640, 360).toOutput(Rect{100, 50, 200, 100}), (Rect{50, 25, 100, 50}));
}

}  // namespace
}  // namespace platform
