/*
 * Checks that a picture with a wide clear margin can be held as a smaller texture and still look
 * the same on the screen. The first two tests are plain arithmetic: which box of a picture is
 * worth keeping, and how a copy's source and destination move when only that box is held. The
 * later ones render a title that can be cropped beside a twin that cannot, comparing pixels and
 * then the bytes held. The arithmetic tests need no renderer, so a failure there points at the box
 * sums rather than at the drawing.
 */
#include "platform/sdl/picture_crop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "picture_support.h"
#include "render_support.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

struct BoundsCase {
  const char* name;  // boxes below take the clear border of two pixels
  int width, height;
  std::function<int(int, int)> alpha;
  PixelBox expected;  // empty: kept whole
};

// Alpha that shows only inside `b`.
std::function<int(int, int)> inside(PixelBox b) {
  // The box is half open: a pixel at b.x + b.w is already outside.
  return [=](int x, int y) { return x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h ? 200 : 0; };
}

TEST(ShownBounds, HoldsEveryShownPixelAndOnlyWhereItSavesMuch) {
  // The border is cut off at the picture's edge: the shape at x 0, 120 wide, gives x 0 and width
  // 122, not 124. The two blobs span x 10 to 200, so with the border 8 to 202, which is 195
  // pixels. Keeping 364 of 400 columns is still a crop, while 396 x 196 of 400 x 200 is not. The
  // 100 x 100 picture stays whole however little of it shows.
  const BoundsCase cases[] = {
      {"a title in a wide clear margin", 720, 240, inside({100, 30, 500, 150}), {98, 28, 504, 154}},
      {"a shape reaching one edge", 400, 200, inside({0, 50, 120, 60}), {0, 48, 122, 64}},
      {"two blobs far apart: the box spans both", 400, 200,
       [](int x, int y) { return (x == 10 && y == 20) || (x == 200 && y == 90) ? 1 : 0; }, {8, 18, 195, 75}},
      {"a picture shown nearly to its edges", 400, 200, inside({4, 4, 392, 192}), {}},
      {"a tenth left out is worth it", 400, 200, inside({20, 0, 360, 200}), {18, 0, 364, 200}},
      {"specks in two corners make the box the whole picture", 400, 200,
       [f = inside({100, 50, 100, 50})](int x, int y) { return (x == 0 && y == 0) || (x == 399 && y == 199) ? 1 : f(x, y); },
       {}},
      {"a small picture", 100, 100, inside({40, 40, 10, 10}), {}},
      {"a wholly clear picture", 300, 300, [](int, int) { return 0; }, {}},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelBox got = shownBounds(c.width, c.height, c.alpha);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.w, c.expected.w);
    EXPECT_EQ(got.h, c.expected.h);
  }
}

// src is in pixels of the full picture, partSrc in pixels of the texture, whose origin is the
// content box's corner. When shows is false the two expected parts are not compared.
struct PartCase {
  const char* name;
  PixelBox src;
  Rect dst;
  bool flipX, flipY;
  bool shows;
  PixelBox partSrc;
  Rect partDst;
};

// A texture holding (100, 50, 200, 100) of a 400 x 200 picture.
TEST(CroppedPart, MovesTheCopyToThePartTheTextureHolds) {
  const PixelBox content{100, 50, 200, 100};
  // For the left half, source columns 0 to 200 meet the content at 100 to 200, which are texture
  // columns 0 to 100, drawn from x 100. For the bottom half flipped up, rows 100 to 150 hold
  // content; they are the upper half of the source, so the flip puts them in the lower half of the
  // destination, at y 50. The gauge starts at row 150, just where the content ends, so nothing is
  // left to draw.
  const PartCase cases[] = {
      {"whole, one to one", {0, 0, 400, 200}, {10, 20, 400, 200}, false, false, true, {0, 0, 200, 100},
       {110, 70, 200, 100}},
      {"whole, at twice the size", {0, 0, 400, 200}, {0, 0, 800, 400}, false, false, true, {0, 0, 200, 100},
       {200, 100, 400, 200}},
      {"flipped across: the right margin is drawn at the left", {0, 0, 400, 200}, {0, 0, 400, 200}, true, false,
       true, {0, 0, 200, 100}, {100, 50, 200, 100}},
      {"the left half (a fill): the content's left part", {0, 0, 200, 200}, {0, 0, 200, 200}, false, false, true,
       {0, 0, 100, 100}, {100, 50, 100, 100}},
      {"the bottom quarter (a gauge): only margin", {0, 150, 400, 50}, {0, 150, 400, 50}, false, false, false,
       {}, {}},
      {"the bottom half, flipped up", {0, 100, 400, 100}, {0, 0, 400, 100}, false, true, true, {0, 50, 200, 50},
       {100, 50, 200, 50}},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The call rewrites both boxes in place, so it works on copies of the case's values.
    PixelBox src = c.src;
    Rect dst = c.dst;
    ASSERT_EQ(croppedPart(content, src, dst, c.flipX, c.flipY), c.shows);
    if (!c.shows) continue;
    EXPECT_EQ(src.x, c.partSrc.x);
    EXPECT_EQ(src.y, c.partSrc.y);
    EXPECT_EQ(src.w, c.partSrc.w);
    EXPECT_EQ(src.h, c.partSrc.h);
    EXPECT_FLOAT_EQ(dst.x, c.partDst.x);
    EXPECT_FLOAT_EQ(dst.y, c.partDst.y);
    EXPECT_FLOAT_EQ(dst.w, c.partDst.w);
    EXPECT_FLOAT_EQ(dst.h, c.partDst.h);
  }
}

// A 400 x 200 title: four coloured quarters, half see-through at their edges, in a clear
// margin. The same title with one faint pixel in each corner cannot be cropped; drawn the
// same way, the two must put the same pixels on the screen but at those corners.
class CroppedPicture : public RenderTest {
 protected:
  static constexpr int kW = 400, kH = 200;
  // The 160 x 80 quarters sit in the middle, with 120 clear pixels at each side and 60 above and
  // below. With corners set, an alpha of 1 in each is enough to stretch the shown box over the
  // whole picture, yet changes a blended channel by about one level at most.
  static Image title(bool corners) {
    Image image = makeImage(kW, kH, {0, 0, 0, 0});
    const Image q = quarters(160, 80);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 160; ++x) {
        Pixel p = q.pixelAt(x, y);
        // A see-through rim makes blending at the crop's edge count: a border lost or shifted
        // there would show against the backdrop.
        if (x == 0 || y == 0 || x == 159 || y == 79) p.a = 128;
        image.setPixel(120 + x, 60 + y, p);
      }
    if (corners)
      for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}})
        image.setPixel(x, y, {255, 255, 255, 1});
    return image;
  }
  void SetUp() override {
    RenderTest::SetUp();
    cropped_ = pictureAt(dir_.write("title.png", pngBytes(title(false))), kW, kH);
    whole_ = pictureAt(dir_.write("whole.png", pngBytes(title(true))), kW, kH);
  }
  // The frame `draw` (a command with the picture set) over a grey backdrop, drawn until its
  // size has held long enough to have a texture of its own.
  Image drawn(const PictureRef& p, const DrawCommand& how) {
    DrawList list;
    DrawCommand c = how;
    c.picture = p;
    // The opaque backdrop covers the canvas, so pixels of the clear margin can be compared too.
    list.commands = {solid({0, 0, 1280, 720}, {0.3f, 0.3f, 0.3f, 1}), c};
    Image image;
    for (int i = 0; i < 4; ++i) image = render(list);
    return image;
  }
  TempDir dir_;
  PictureRef cropped_, whole_;
};

// A case needs only a name and a rect; the defaults draw the picture upright, unfaded and
// completely filled.
struct DrawCase {
  const char* name;
  Rect rect;
  float rotation = 0;
  bool flipX = false, flipY = false;
  float fill = 1;
  FillMethod method = FillMethod::Horizontal;
  float alpha = 1;
  // Per channel: the whole picture's faint corners, and rounding in a scaled or turned copy.
  int tolerance = 1;
};

TEST_F(CroppedPicture, DrawsTheSamePixelsAsTheWholePicture) {
  const DrawCase cases[] = {
      {"one to one", {100, 100, 400, 200}},
      {"flipped both ways", {100, 100, 400, 200}, 0, true, true},
      {"faded", {100, 100, 400, 200}, 0, false, false, 1, FillMethod::Horizontal, 0.5f, 1},
      {"filled two thirds across", {100, 100, 400, 200}, 0, false, false, 0.66f},
      {"filled half way up", {100, 100, 400, 200}, 0, false, false, 0.5f, FillMethod::Vertical},
      {"drawn larger", {50, 50, 600, 300}, 0, false, false, 1, FillMethod::Horizontal, 1, 2},
      {"turned", {300, 200, 400, 200}, 30, false, false, 1, FillMethod::Horizontal, 1, 2},
  };
  // Kept for the check after the loop: two blank frames would agree with each other, so one known
  // pixel has to prove that the title is drawn at all.
  const Image before = drawn(whole_, picture(whole_, {100, 100, 400, 200}));
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The picture is left null because drawn() sets it, which lets one command serve both
    // pictures.
    DrawCommand how = picture(nullptr, c.rect);
    how.rotation = c.rotation;
    how.flipX = c.flipX;
    how.flipY = c.flipY;
    how.fillAmount = c.fill;
    how.fillMethod = c.method;
    how.color = {1, 1, 1, c.alpha};
    const Image want = drawn(whole_, how);
    const Image got = drawn(cropped_, how);
    ASSERT_EQ(got.width, want.width);
    int differ = 0;
    for (int y = 0; y < got.height; ++y)
      for (int x = 0; x < got.width; ++x) {
        const Pixel a = got.pixelAt(x, y), b = want.pixelAt(x, y);
        // The count goes up only for a pixel that differs; the first three are reported one by
        // one, and the rest only add to the total.
        if (!near(a, b, c.tolerance) && ++differ <= 3) ADD_FAILURE() << x << "," << y << ": " << str(a) << " for " << str(b);
      }
    EXPECT_EQ(differ, 0);
  }
  // Canvas (250, 180) is picture pixel (150, 80), which is (30, 20) within the quarters, inside
  // the first 80 x 40 one.
  EXPECT_TRUE(near(before.pixelAt(250, 180), kRed)) << "the title shows";
}

TEST_F(CroppedPicture, HoldsOnlyItsShownPart) {
  // Only growth from here is measured, so whatever the renderer already holds does not matter.
  const size_t start = renderer().pictureBytes();
  (void)drawn(cropped_, picture(nullptr, {100, 100, 400, 200}));
  // The shown 160 x 80 and a clear border of two pixels.
  const size_t part = size_t(164) * 84 * 4;
  // 164 x 84 x 4 = 55,104 bytes. Exact equality also means that the four renders in drawn() leave
  // a single texture behind, with no full-size copy beside it.
  EXPECT_EQ(renderer().pictureBytes() - start, part);
  (void)drawn(whole_, picture(nullptr, {100, 100, 400, 200}));
  // The twin adds its full 320,000 bytes on top, as the cropped texture is still held.
  EXPECT_EQ(renderer().pictureBytes() - start, part + size_t(kW) * kH * 4);
}

}  // namespace
}  // namespace platform
