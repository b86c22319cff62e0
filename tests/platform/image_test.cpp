/*
 * Checks the pixel image type, its bilinear scaling and its PNG and JPEG coding on pictures small
 * enough to work out by hand. Two helpers carry most of it: fromPixels builds an image from a list
 * written row by row, and expectPixels compares a result with such a list. Scaling and PNG are
 * held to exact values, JPEG only to a tolerance because it loses detail. Bad or empty input must
 * give an empty result rather than an error.
 */
#include "platform/media/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

// The list runs left to right, then down: with w = 3, entry 4 lands at x = 1, y = 1. Entries
// beyond the last row are dropped, since setPixel ignores positions outside the image.
Image fromPixels(int w, int h, std::initializer_list<Pixel> pixels) {
  Image image = makeImage(w, h);
  int i = 0;
  for (Pixel c : pixels) {
    image.setPixel(i % w, i / w, c);
    ++i;
  }
  return image;
}

std::string describe(Pixel c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// A failed ASSERT leaves only this helper, not the calling test. Pixels beyond the end of the list
// are not compared, so it should hold w x h entries.
void expectPixels(const Image& image, int w, int h, std::initializer_list<Pixel> expected) {
  ASSERT_EQ(image.width, w);
  ASSERT_EQ(image.height, h);
  int i = 0;
  for (Pixel c : expected) {
    EXPECT_EQ(image.pixelAt(i % w, i / w), c)
        << "at " << i % w << "," << i / w << " got " << describe(image.pixelAt(i % w, i / w));
    ++i;
  }
}

TEST(ImagePixels, OutOfRangeReadsTransparentAndWritesAreIgnored) {
  Image image = makeImage(2, 1, {1, 2, 3, 4});
  image.setPixel(2, 0, {9, 9, 9, 9});
  image.setPixel(-1, 0, {9, 9, 9, 9});
  EXPECT_EQ(image.pixelAt(1, 0), (Pixel{1, 2, 3, 4}));
  EXPECT_EQ(image.pixelAt(2, 0), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(image.pixelAt(0, -1), (Pixel{0, 0, 0, 0}));
  EXPECT_TRUE(Image{}.empty());
  EXPECT_TRUE(makeImage(0, 3).empty());
}

TEST(ImageScale, TwoByTwoToFourByFourInterpolatesBetweenCentres) {
  // Pixel-centre sampling puts the outer ring exactly on the source pixels and
  // the inner samples a quarter of the way towards the neighbour.
  const Image src = fromPixels(2, 2, {{0, 0, 0, 255}, {200, 0, 0, 255},
                                      {0, 100, 0, 255}, {200, 100, 0, 255}});
  // Output column x samples the source at (x + 0.5) x 2 / 4 - 0.5, which is -0.25, 0.25, 0.75 and
  // 1.25. The outer two are clamped to the edge, and the inner ones give 200 x 0.25 = 50 and 200 x
  // 0.75 = 150.
  const Image out = scaleBilinear(src, 4, 4);
  expectPixels(out, 4, 4,
               {{0, 0, 0, 255},    {50, 0, 0, 255},    {150, 0, 0, 255},    {200, 0, 0, 255},
                {0, 25, 0, 255},   {50, 25, 0, 255},   {150, 25, 0, 255},   {200, 25, 0, 255},
                {0, 75, 0, 255},   {50, 75, 0, 255},   {150, 75, 0, 255},   {200, 75, 0, 255},
                {0, 100, 0, 255},  {50, 100, 0, 255},  {150, 100, 0, 255},  {200, 100, 0, 255}});
}

TEST(ImageScale, IdentityKeepsEveryPixel) {
  const Image src = fromPixels(3, 2, {{1, 2, 3, 255}, {40, 50, 60, 128}, {7, 8, 9, 0},
                                      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});
  EXPECT_EQ(scaleBilinear(src, 3, 2).rgba, src.rgba);
}

TEST(ImageScale, SingleColumnAndRowShapes) {
  const Image column = fromPixels(1, 2, {{0, 0, 0, 255}, {100, 200, 50, 255}});
  expectPixels(scaleBilinear(column, 1, 1), 1, 1, {{50, 100, 25, 255}});
  expectPixels(scaleBilinear(column, 3, 1), 3, 1,
               {{50, 100, 25, 255}, {50, 100, 25, 255}, {50, 100, 25, 255}});
  // Halves round up: blue is 50 x 0.25 = 12.5, stored as 13, and 37.5 becomes 38.
  expectPixels(scaleBilinear(column, 1, 4), 1, 4,
               {{0, 0, 0, 255}, {25, 50, 13, 255}, {75, 150, 38, 255}, {100, 200, 50, 255}});

  const Image row = fromPixels(3, 1, {{0, 0, 0, 255}, {30, 30, 30, 255}, {90, 90, 90, 255}});
  // Shrinking samples a point and does not average the area: the single column falls on the middle
  // pixel, 30, where the mean would be 40.
  expectPixels(scaleBilinear(row, 1, 2), 1, 2, {{30, 30, 30, 255}, {30, 30, 30, 255}});
}

TEST(ImageScale, TransparentNeighbourDoesNotDarkenColour) {
  const Image src = fromPixels(2, 1, {{200, 100, 0, 255}, {0, 0, 0, 0}});
  // Colour is weighted by alpha, so the clear pixel adds nothing to it; a plain average would give
  // 100, 50, 0. Alpha itself is averaged: 127.5 rounds to 128.
  expectPixels(scaleBilinear(src, 1, 1), 1, 1, {{200, 100, 0, 128}});
}

TEST(ImageScale, EmptyInputOrTargetGivesEmptyImage) {
  const Image src = makeImage(2, 2);
  EXPECT_TRUE(scaleBilinear(src, 0, 5).empty());
  EXPECT_TRUE(scaleBilinear(src, 5, -1).empty());
  EXPECT_TRUE(scaleBilinear(Image{}, 4, 4).empty());
}

TEST(ImageCodec, PngRoundTripIsExact) {
  // The fully transparent pixel has a colour too, and it must survive the trip.
  const Image src = fromPixels(3, 2, {{1, 2, 3, 255}, {40, 50, 60, 128}, {7, 8, 9, 0},
                                      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});
  const auto png = encodePng(src);
  ASSERT_FALSE(png.empty());
  EXPECT_TRUE(looksLikeImage(png));
  const auto decoded = decodeImage(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 3);
  EXPECT_EQ(decoded->height, 2);
  EXPECT_EQ(decoded->rgba, src.rgba);
}

TEST(ImageCodec, JpegRoundTripIsCloseAndOpaque) {
  const Image src = makeImage(16, 8, {200, 40, 90, 255});
  // JPEG quality runs from 1 to 100; values outside it must still give a file that decodes.
  for (int quality : {-5, 1, 90, 500}) {
    const auto jpeg = encodeJpeg(src, quality);
    ASSERT_FALSE(jpeg.empty()) << quality;
    const auto decoded = decodeImage(jpeg);
    ASSERT_TRUE(decoded) << quality;
    ASSERT_EQ(decoded->width, 16);
    ASSERT_EQ(decoded->height, 8);
    const Pixel c = decoded->pixelAt(5, 5);
    EXPECT_LE(std::abs(c.r - 200), 20) << quality;
    EXPECT_LE(std::abs(c.g - 40), 20) << quality;
    EXPECT_LE(std::abs(c.b - 90), 20) << quality;
    EXPECT_EQ(c.a, 255);
  }
}

TEST(ImageCodec, HigherJpegQualityIsLarger) {
  // Varied content matters here, as a flat picture has little detail for a higher quality to keep.
  Image src = makeImage(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      src.setPixel(x, y, {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8),
                          static_cast<uint8_t>((x * y) % 256), 255});
  EXPECT_LT(encodeJpeg(src, 5).size(), encodeJpeg(src, 95).size());
}

TEST(ImageCodec, RejectsNonImagesAndBrokenFiles) {
  const std::string html = "<html>404</html>";
  EXPECT_FALSE(decodeImage({reinterpret_cast<const uint8_t*>(html.data()), html.size()}));
  EXPECT_FALSE(decodeImage({}));

  auto png = encodePng(makeImage(4, 4, {1, 2, 3, 255}));
  // Half a file still starts with a valid signature and header, so it is the missing data that
  // must make decoding fail.
  png.resize(png.size() / 2);
  EXPECT_FALSE(decodeImage(png));

  EXPECT_TRUE(encodePng(Image{}).empty());
  EXPECT_TRUE(encodeJpeg(Image{}, 80).empty());
}

}  // namespace
}  // namespace platform
