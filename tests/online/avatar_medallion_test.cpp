#include "online/avatar_medallion.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using platform::Image;
using platform::Pixel;

// A picture whose left and right thirds are red and whose middle is blue, so a crop that
// is not centred shows red where blue should be.
Image striped(int width, int height) {
  Image image = platform::makeImage(width, height, {255, 0, 0, 255});
  for (int y = 0; y < height; ++y)
    for (int x = width / 3; x < width - width / 3; ++x) image.setPixel(x, y, {0, 0, 255, 255});
  return image;
}

TEST(AvatarMedallion, AWidePictureBecomesItsCentreSquareCutToACircle) {
  const Image out = avatarMedallion(striped(300, 100));
  ASSERT_EQ(out.width, 100);
  ASSERT_EQ(out.height, 100);
  EXPECT_EQ(out.pixelAt(50, 50), (Pixel{0, 0, 255, 255})) << "the middle of the photo";
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}})
    EXPECT_EQ(out.pixelAt(x, y).a, 0) << "corner " << x << "," << y << " is outside the circle";
}

TEST(AvatarMedallion, TheEdgeOfTheCircleIsGoldAndOpaque) {
  const Image out = avatarMedallion(striped(100, 100));
  const Pixel rim = out.pixelAt(50, 2);  // top of the circle, inside its soft edge
  EXPECT_EQ(rim.a, 255);
  EXPECT_GT(rim.r, 180);
  EXPECT_GT(rim.g, 120);
  EXPECT_LT(rim.b, 140) << "gold, not the photo's blue";
}

TEST(AvatarMedallion, AnEmptyPictureStaysEmpty) {
  EXPECT_TRUE(avatarMedallion(Image{}).empty());
}

}  // namespace
}  // namespace game
