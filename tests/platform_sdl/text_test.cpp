/*
 * Renders text commands off screen and judges them by their ink, the bounding box of pixels that
 * pass a colour test. This keeps the checks on alignment, wrapping, line breaks, fading and
 * scaling independent of exact glyph shapes, at the price of tolerances of a few pixels. Two more
 * tests look past the picture: one counts how often text is really rasterised, the other compares
 * measured size with drawn ink.
 */
#include <gtest/gtest.h>

#include "render_support.h"

namespace platform {
namespace {

DrawCommand text(std::vector<TextRun> runs, Rect r, float size = 24) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Text;
  d.runs = std::move(runs);
  d.rect = r;
  d.fontSize = size;
  return d;
}

// The threshold drops faint antialiased edge pixels, so ink boxes can come out slightly smaller
// than the glyphs.
bool lit(Pixel p) { return p.r > 64 || p.g > 64 || p.b > 64; }
// Red and green each demand that the other stays below 60, so no pixel can count for both runs.
bool reddish(Pixel p) { return p.r > 100 && p.g < 60; }
bool greenish(Pixel p) { return p.g > 100 && p.r < 60; }

const Color kWhiteC{1, 1, 1, 1};
const Rect kBox{200, 200, 400, 100};

struct AlignCase {
  const char* name;
  HAlign h;
  VAlign v;
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class TextAlignTest : public RenderTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, InkStaysInsideTheRectWhereAligned) {
  auto d = text({{"Spin 123", kWhiteC, false}}, kBox);
  d.hAlign = GetParam().h;
  d.vAlign = GetParam().v;
  DrawList list;
  list.commands = {d};
  const Rect ink = boundsOf(render(list), lit);
  // Without ink the bounds checks below would say nothing about alignment, so the test stops here.
  ASSERT_GT(ink.w, 40);
  EXPECT_GE(ink.x, kBox.x);
  EXPECT_GE(ink.y, kBox.y);
  EXPECT_LE(ink.x + ink.w, kBox.x + kBox.w);
  EXPECT_LE(ink.y + ink.h, kBox.y + kBox.h);
  switch (GetParam().h) {
    case HAlign::Left: EXPECT_LT(ink.x - kBox.x, 6); break;
    case HAlign::Center: EXPECT_NEAR(ink.x + ink.w / 2, kBox.x + kBox.w / 2, 6); break;
    case HAlign::Right: EXPECT_LT(kBox.x + kBox.w - (ink.x + ink.w), 6); break;
  }
  // The glyph box has room above capitals and below descenders, hence the looser bounds.
  switch (GetParam().v) {
    case VAlign::Top: EXPECT_LT(ink.y - kBox.y, 10); break;
    case VAlign::Middle: EXPECT_NEAR(ink.y + ink.h / 2, kBox.y + kBox.h / 2, 6); break;
    case VAlign::Bottom: EXPECT_LT(kBox.y + kBox.h - (ink.y + ink.h), 10); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignTest,
                         ::testing::Values(AlignCase{"left_top", HAlign::Left, VAlign::Top},
                                           AlignCase{"centre_middle", HAlign::Center, VAlign::Middle},
                                           AlignCase{"right_bottom", HAlign::Right, VAlign::Bottom},
                                           AlignCase{"left_bottom", HAlign::Left, VAlign::Bottom},
                                           AlignCase{"right_top", HAlign::Right, VAlign::Top}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(RenderTest, RunsOfDifferentColourSitSideBySideOnOneLine) {
  DrawList list;
  list.commands = {text({{"WIN ", {1, 0, 0, 1}, true}, {"500", {0, 1, 0, 1}, false}}, kBox)};
  const Image image = render(list);
  const Rect red = boundsOf(image, reddish), green = boundsOf(image, greenish);
  ASSERT_GT(red.w, 0);
  ASSERT_GT(green.w, 0);
  // The space that ends the first run leaves a gap, so the boxes must not even touch.
  EXPECT_LT(red.x + red.w, green.x);
  EXPECT_NEAR(red.y + red.h, green.y + green.h, 2);  // same baseline: no descenders in either
}

TEST_F(RenderTest, WrapKeepsLinesWithinTheWidth) {
  const std::vector<TextRun> runs{{"Three scatters anywhere start ", kWhiteC, false},
                                  {"ten free spins", {1, 0.5f, 0, 1}, true},
                                  {" with every win doubled", kWhiteC, false}};
  const Rect narrow{100, 100, 200, 400};
  auto wrapped = text(runs, narrow, 20);
  wrapped.wrap = true;
  wrapped.vAlign = VAlign::Top;
  // The same command with only wrapping off, so any difference in the ink comes from wrapping.
  auto single = wrapped;
  single.wrap = false;
  DrawList a, b;
  a.commands = {wrapped};
  b.commands = {single};
  const Rect wrappedInk = boundsOf(render(a), lit);
  const Rect singleInk = boundsOf(render(b), lit);
  EXPECT_LE(wrappedInk.x + wrappedInk.w, narrow.x + narrow.w);
  EXPECT_GT(wrappedInk.h, 20 * 3);  // at least four lines of 20 px text
  // Unwrapped text runs on past its rect: the width neither breaks nor clips it.
  EXPECT_GT(singleInk.w, narrow.w);
  EXPECT_LT(singleInk.h, 30);
}

TEST_F(RenderTest, NewlineBreaksEvenWithoutWrap) {
  DrawList one, two;
  one.commands = {text({{"Line", kWhiteC, false}}, kBox)};
  two.commands = {text({{"Line\nLine", kWhiteC, false}}, kBox)};
  const Rect a = boundsOf(render(one), lit), b = boundsOf(render(two), lit);
  EXPECT_NEAR(b.w, a.w, 1);
  // The second line sits a full line height lower, which is more than the height of the capital,
  // so the ink more than doubles.
  EXPECT_GT(b.h, a.h * 2);
}

TEST_F(RenderTest, TextAlphaFadesIt) {
  DrawList list;
  list.commands = {text({{"MMMM", {1, 1, 1, 0.5f}, true}}, kBox, 48)};
  const Image image = render(list);
  int brightest = 0;
  // Scans the pixels of kBox. Bold 48 px stems are wide enough to hold fully covered pixels, where
  // white at half alpha over black gives 128.
  for (int y = 200; y < 300; ++y)
    for (int x = 200; x < 600; ++x) brightest = std::max<int>(brightest, image.pixelAt(x, y).r);
  EXPECT_NEAR(brightest, 128, 3);
}

TEST_F(RenderTest, TextScalesWithTheWindow) {
  DrawList list;
  list.commands = {text({{"Balance", kWhiteC, false}}, kBox, 40)};
  const Rect full = boundsOf(render(list), lit);
  const Rect half = boundsOf(render(list, 640, 360), lit);
  EXPECT_NEAR(half.w, full.w / 2, 3);
  EXPECT_NEAR(half.h, full.h / 2, 2);
}

TEST_F(RenderTest, RenderedTextIsCachedByTextSizeWeightAndColour) {
  auto draw = [&](Color c, bool bold) {
    DrawList list;
    list.commands = {text({{"Jackpot", c, bold}}, kBox)};
    (void)render(list);
  };
  // Counted as a difference, so renders made earlier by the same renderer do not matter.
  const int before = renderer().stats().textRenders;
  draw({1, 1, 1, 1}, false);
  draw({1, 1, 1, 1}, false);
  EXPECT_EQ(renderer().stats().textRenders, before + 1);
  draw({1, 1, 1, 0.3f}, false);  // a fade reuses the texture
  EXPECT_EQ(renderer().stats().textRenders, before + 1);
  draw({1, 0, 0, 1}, false);
  draw({1, 1, 1, 1}, true);
  // Red and bold each need a texture of their own: with the first white one that makes three.
  // Alpha is not part of what tells textures apart, as the fade above shows.
  EXPECT_EQ(renderer().stats().textRenders, before + 3);
}

TEST_F(RenderTest, MetricsAgreeWithWhatIsDrawn) {
  const TextMetrics& metrics = renderer().textMetrics();
  const std::vector<TextRun> runs{{"Hello ", kWhiteC, false}, {"world", kWhiteC, true}};
  const Vec2 size = metrics.measure(runs, 30);
  // The box is far wider than the text, so its edges cannot affect the ink that is compared.
  auto d = text(runs, {100, 100, 1000, 100}, 30);
  DrawList list;
  list.commands = {d};
  const Rect ink = boundsOf(render(list), lit);
  // Ink sits inside the advance box, short of it by a side bearing at most.
  EXPECT_LE(ink.w, size.x + 1);
  EXPECT_GT(ink.w, size.x - 6);
  // The measured height is that of a line, between 33 and 39 for size 30, not that of the ink.
  EXPECT_GT(size.y, 30 * 1.1f);
  EXPECT_LT(size.y, 30 * 1.3f);
}

}  // namespace
}  // namespace platform
