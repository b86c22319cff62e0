#include <gtest/gtest.h>

#include <string>

#include "platform/media/resources.h"
#include "picture_support.h"
#include "support/temp_dir.h"
#include "render_support.h"

namespace platform {
namespace {

class PictureTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    white_ = pictureAt(dir_.write("white.png", pngBytes(makeImage(8, 8, {255, 255, 255, 255}))), 8, 8);
    quarters_ = pictureAt(dir_.write("quarters.png", pngBytes(quarters(40, 20))), 40, 20);
  }
  TempDir dir_;
  PictureRef white_, quarters_;
};

struct TintCase {
  Color tint;
  Pixel expected;
};

TEST_F(PictureTest, TintMultipliesColourAndAlpha) {
  const TintCase cases[] = {
      {{1, 1, 1, 1}, kWhite},
      {{0, 1, 0, 1}, kGreen},
      {{1, 0.5f, 0, 1}, {255, 128, 0, 255}},
      {{1, 1, 1, 0.5f}, {128, 128, 128, 255}},  // over black
      {{1, 1, 1, 0}, kBlack},
  };
  for (const auto& c : cases) {
    DrawList list;
    auto d = picture(white_, {100, 100, 100, 100});
    d.color = c.tint;
    list.commands = {d};
    const Pixel got = render(list).pixelAt(150, 150);
    EXPECT_TRUE(near(got, c.expected)) << str(got) << " for " << str(c.expected);
  }
}

struct PictureCase {
  const char* name;
  bool flipX = false, flipY = false;
  float rotation = 0;
  float fill = 1;
  FillMethod method = FillMethod::Horizontal;
  // The quarters of a 200 x 100 picture drawn at (100, 100).
  Pixel topLeft, topRight, bottomLeft, bottomRight;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureCaseTest : public PictureTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureCaseTest, DrawsTheExpectedPart) {
  const PictureCase& c = GetParam();
  auto d = picture(quarters_, {100, 100, 200, 100});
  d.flipX = c.flipX;
  d.flipY = c.flipY;
  d.rotation = c.rotation;
  d.fillAmount = c.fill;
  d.fillMethod = c.method;
  DrawList list;
  list.commands = {d};
  const Image image = render(list);
  struct At {
    int x, y;
    Pixel want;
  };
  const At probes[] = {{150, 120, c.topLeft}, {250, 120, c.topRight}, {150, 180, c.bottomLeft}, {250, 180, c.bottomRight}};
  for (const At& at : probes) {
    const Pixel got = image.pixelAt(at.x, at.y);
    EXPECT_TRUE(near(got, at.want)) << "at " << at.x << "," << at.y << ": " << str(got) << " expected "
                                    << str(at.want);
  }
}

constexpr Pixel R = kRed, B = kBlue, G = kGreen, W = kWhite, K = kBlack;
using FM = FillMethod;

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureCaseTest,
    ::testing::Values(PictureCase{"plain", false, false, 0, 1, FM::Horizontal, R, B, G, W},
                      PictureCase{"flip_x", true, false, 0, 1, FM::Horizontal, B, R, W, G},
                      PictureCase{"flip_y", false, true, 0, 1, FM::Horizontal, G, W, R, B},
                      PictureCase{"half_turn", false, false, 180, 1, FM::Horizontal, W, G, B, R},
                      PictureCase{"fill_left_half", false, false, 0, 0.5f, FM::Horizontal, R, K, G, K},
                      // Flipped, the shown part is what the flip put there.
                      PictureCase{"fill_left_half_flipped", true, false, 0, 0.5f, FM::Horizontal, B, K, W, K},
                      PictureCase{"fill_bottom_half", false, false, 0, 0.5f, FM::Vertical, K, K, G, W},
                      PictureCase{"fill_bottom_half_flipped", false, true, 0, 0.5f, FM::Vertical, K, K, R, B},
                      // Radial from twelve o'clock, clockwise: a quarter is the top-right.
                      PictureCase{"radial_quarter", false, false, 0, 0.25f, FM::Radial360, K, B, K, K},
                      PictureCase{"radial_three_quarters", false, false, 0, 0.75f, FM::Radial360, K, B, G, W},
                      PictureCase{"radial_flipped", true, false, 0, 0.75f, FM::Radial360, K, R, W, G},
                      PictureCase{"nothing_at_zero", false, false, 0, 0, FM::Horizontal, K, K, K, K}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PictureTest, RadialFillTakesTheTint) {
  auto d = picture(white_, {100, 100, 200, 200});
  d.fillAmount = 0.5f;
  d.fillMethod = FillMethod::Radial360;
  d.color = {0, 1, 0, 1};
  DrawList list;
  list.commands = {d};
  const Image image = render(list);
  EXPECT_TRUE(near(image.pixelAt(250, 200), kGreen)) << str(image.pixelAt(250, 200));
  EXPECT_TRUE(near(image.pixelAt(150, 200), kBlack));
}

TEST_F(PictureTest, GeneratedPictureDrawsTheGivenPixels) {
  auto p = std::make_shared<Picture>();
  p->name = "made";
  p->width = 4;
  p->height = 4;
  renderer().setPictureImage(*p, makeImage(4, 4, {0, 255, 0, 255}));
  DrawList list;
  list.commands = {picture(p, {10, 10, 40, 40})};
  EXPECT_TRUE(near(render(list).pixelAt(30, 30), kGreen));
}

TEST_F(PictureTest, PictureFromImageDrawsItsOwnPixels) {
  // The quarters, drawn at twice their size: each quarter lands where it belongs.
  PictureRef p = pictureFromImage(quarters(40, 20), "avatar");
  ASSERT_TRUE(p);
  DrawList list;
  list.commands = {picture(p, {100, 100, 80, 40})};
  const Image image = render(list);
  EXPECT_TRUE(near(image.pixelAt(110, 110), kRed)) << str(image.pixelAt(110, 110));
  EXPECT_TRUE(near(image.pixelAt(170, 110), kBlue));
  EXPECT_TRUE(near(image.pixelAt(110, 130), kGreen));
  EXPECT_TRUE(near(image.pixelAt(170, 130), kWhite));
  EXPECT_EQ(renderer().stats().fileLoads, 0);
}

TEST_F(PictureTest, MissingFileDrawsNothingAndIsNotRetried) {
  auto missing = pictureAt(dir_.path() / "gone.png", 8, 8);
  DrawList list;
  list.commands = {picture(missing, {10, 10, 40, 40}), solid({100, 10, 10, 10}, {1, 0, 0, 1})};
  const int loadsBefore = renderer().stats().fileLoads;
  Image image = render(list);
  image = render(list);
  EXPECT_TRUE(near(image.pixelAt(30, 30), kBlack));
  EXPECT_TRUE(near(image.pixelAt(105, 15), kRed));  // the list went on after the failure
  EXPECT_EQ(renderer().stats().fileLoads, loadsBefore + 1);
}

TEST(SvgRasterSize, NeverBelowTheDrawnSizeAndCloseAboveIt) {
  for (float drawn : {1.f, 7.5f, 32.f, 33.f, 100.f, 255.f, 256.f, 257.f, 999.f, 2048.f}) {
    const int size = svgRasterSize(drawn);
    EXPECT_GE(float(size), drawn) << drawn;
    EXPECT_LE(float(size), drawn * 1.07f + 1) << drawn;
  }
  // Nearby sizes share a raster, so a small tween does not rasterise every frame.
  EXPECT_EQ(svgRasterSize(290), svgRasterSize(304));
  EXPECT_EQ(svgRasterSize(20), 20);
}

// A 16 x 16 SVG, left half red and right half blue, drawn small and large. Rasterised at its
// own 16 pixels and stretched, the large one would blur the split over dozens of pixels.
constexpr const char* kSplitSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<rect x="0" y="0" width="8" height="16" fill="#ff0000"/>)"
    R"(<rect x="8" y="0" width="8" height="16" fill="#0000ff"/></svg>)";

// Pixels along row y between x0 and x1 that are neither the left nor the right colour.
int blurredPixels(const Image& image, int y, int x0, int x1) {
  int n = 0;
  for (int x = x0; x < x1; ++x) {
    const Pixel p = image.pixelAt(x, y);
    if (!near(p, kRed, 40) && !near(p, kBlue, 40)) ++n;
  }
  return n;
}

struct SvgCase {
  float size;
};

void PrintTo(const SvgCase& c, std::ostream* os) { *os << c.size; }

class SvgTest : public PictureTest, public ::testing::WithParamInterface<SvgCase> {};

TEST_P(SvgTest, RenderedCrispAtTheDrawnSize) {
  const float size = GetParam().size;
  auto svg = pictureAt(dir_.write("split.svg", kSplitSvg), 16, 16);
  DrawList list;
  list.commands = {picture(svg, {100, 100, size, size})};
  const Image image = render(list);
  const int y = 100 + int(size / 2);
  EXPECT_TRUE(near(image.pixelAt(101, y), kRed, 40));
  EXPECT_TRUE(near(image.pixelAt(100 + int(size) - 2, y), kBlue, 40));
  EXPECT_LE(blurredPixels(image, y, 100, 100 + int(size)), 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SvgTest, ::testing::Values(SvgCase{48}, SvgCase{512}));

TEST_F(PictureTest, SvgIsRasterisedOncePerSize) {
  auto svg = pictureAt(dir_.write("split.svg", kSplitSvg), 16, 16);
  auto draw = [&](float size) {
    DrawList list;
    list.commands = {picture(svg, {0, 0, size, size})};
    (void)render(list);
  };
  const int before = renderer().stats().svgRasterisations;
  draw(200);
  draw(200);
  EXPECT_EQ(renderer().stats().svgRasterisations, before + 1);
  draw(400);
  EXPECT_EQ(renderer().stats().svgRasterisations, before + 2);
  draw(200);
  EXPECT_EQ(renderer().stats().svgRasterisations, before + 2);
  EXPECT_EQ(renderer().stats().fileLoads, 1);
}

// A picture made at its resting size but drawn resting a pixel larger (placed a fraction of
// a pixel elsewhere) is drawn from what was made, stretched by that pixel, and not
// rasterised again; one drawn resting further off gets a texture of its own size.
TEST_F(PictureTest, APictureRestingAPixelOffItsSizeIsNotRasterisedAgain) {
  auto svg = pictureAt(dir_.write("split.svg", kSplitSvg), 16, 16);
  auto rest = [&](Rect at) {
    DrawList list;
    list.commands = {picture(svg, at)};
    Image shown;
    for (int frame = 0; frame < 5; ++frame) shown = render(list);
    return shown;
  };
  (void)rest({10, 10, 200, 200});
  const int before = renderer().stats().svgRasterisations;
  const Image off = rest({10, 10, 201, 200});
  EXPECT_EQ(renderer().stats().svgRasterisations, before);
  EXPECT_NE(off.pixelAt(210, 100).a, 0) << "the copy covers the pixel more";
  (void)rest({10, 10, 204, 200});
  EXPECT_EQ(renderer().stats().svgRasterisations, before + 1);
}

TEST_F(PictureTest, SvgScalesWithTheWindow) {
  auto svg = pictureAt(dir_.write("split.svg", kSplitSvg), 16, 16);
  DrawList list;
  list.commands = {picture(svg, {0, 0, 100, 100})};
  // At twice the design size the picture covers 200 output pixels, split as crisply.
  const Image image = render(list, 2560, 1440);
  EXPECT_TRUE(near(image.pixelAt(190, 100), kBlue, 40));
  EXPECT_LE(blurredPixels(image, 100, 0, 200), 2);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A 32 x 32 frame: an 8-pixel red border round a blue centre.
constexpr const char* kFrameSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)"
    R"(<rect x="0" y="0" width="32" height="32" fill="#ff0000"/>)"
    R"(<rect x="8" y="8" width="16" height="16" fill="#0000ff"/></svg>)";

struct SliceCase {
  const char* what;
  Rect rect;
  SliceBorder slice;
  float sliceScale;
  float border;  // expected thickness of the red border on screen, every side
};

void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.what; }

class SliceTest : public PictureTest, public ::testing::WithParamInterface<SliceCase> {};

// Measures, along the middle row and column, how far red reaches in from each side.
TEST_P(SliceTest, BordersKeepTheirThicknessWhateverTheSize) {
  const SliceCase& c = GetParam();
  auto frame = pictureAt(dir_.write("frame.svg", kFrameSvg), 32, 32);
  DrawCommand cmd = picture(frame, c.rect);
  cmd.slice = c.slice;
  cmd.sliceScale = c.sliceScale;
  DrawList list;
  list.commands = {cmd};
  const Image image = render(list);
  const int x0 = int(c.rect.x), y0 = int(c.rect.y), w = int(c.rect.w), h = int(c.rect.h);
  const int midY = y0 + h / 2, midX = x0 + w / 2;
  auto redRun = [&](int x, int y, int dx, int dy) {
    int n = 0;
    while (near(image.pixelAt(x, y), kRed, 60)) {
      ++n;
      x += dx;
      y += dy;
    }
    return n;
  };
  EXPECT_NEAR(redRun(x0, midY, 1, 0), c.border, 1.5);
  EXPECT_NEAR(redRun(x0 + w - 1, midY, -1, 0), c.border, 1.5);
  EXPECT_NEAR(redRun(midX, y0, 0, 1), c.border, 1.5);
  EXPECT_NEAR(redRun(midX, y0 + h - 1, 0, -1), c.border, 1.5);
  EXPECT_TRUE(near(image.pixelAt(midX, midY), kBlue, 60));
}

INSTANTIATE_TEST_SUITE_P(
    Panels, SliceTest,
    ::testing::Values(
        SliceCase{"wide panel keeps 8 px", {100, 100, 320, 128}, {8, 8, 8, 8}, 1, 8},
        SliceCase{"borders at twice the scale", {100, 100, 320, 128}, {8, 8, 8, 8}, 2, 16},
        SliceCase{"square panel", {100, 100, 96, 96}, {8, 8, 8, 8}, 1, 8}));

// Drawn smaller than its borders, a panel is all border, squeezed in without spilling over.
TEST_F(PictureTest, BordersLargerThanThePanelShrinkToFit) {
  auto frame = pictureAt(dir_.write("frame.svg", kFrameSvg), 32, 32);
  DrawCommand cmd = picture(frame, {100, 100, 12, 12});
  cmd.slice = {8, 8, 8, 8};
  DrawList list;
  list.commands = {cmd};
  const Image image = render(list);
  for (int y = 100; y < 112; ++y)
    for (int x = 100; x < 112; ++x) EXPECT_TRUE(near(image.pixelAt(x, y), kRed, 60)) << x << "," << y;
  EXPECT_FALSE(near(image.pixelAt(112, 106), kRed, 60));
}

}  // namespace
}  // namespace platform
