// What is drawn from textures made once out of others: small pictures turned by angle steps
// (spinning coins), nine-patches composed at the size they rest at (panels), numbers laid out
// from one texture per glyph (a count-up), and an SVG met at a resting size rasterised once
// at that size.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/turn_step.h"
#include "picture_support.h"
#include "render_support.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

struct StepCase {
  float degrees;
  int step;  // of 72
};

TEST(TurnStep, PicksTheNearestStepWhateverTheTurnsAndDirection) {
  const StepCase cases[] = {{0, 0},    {5, 1},     {2.4f, 0},   {2.6f, 1},    {-5, 71},
                            {357.6f, 0}, {355, 71}, {730, 2},    {-725, 71},   {180, 36}};
  for (const StepCase& c : cases) EXPECT_EQ(turnStep(c.degrees, 72), c.step) << c.degrees << " degrees";
}

class DerivedPictures : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    quarters_ = pictureAt(dir_.write("quarters.png", pngBytes(quarters(40, 20))), 40, 20);
  }
  int derived() { return renderer().stats().derivedTextures; }

  TempDir dir_;
  PictureRef quarters_;
};

// ---- small turned pictures ----

struct TurnCase {
  const char* name;
  float rotation;
  Vec2 pivot;
  // Where each quarter of the 40 x 20 picture drawn at (100, 100) lands once turned.
  Vec2 red, blue, green, white;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class TurnedSprite : public DerivedPictures, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedSprite, QuartersLandWhereTheTurnPutsThem) {
  const TurnCase& c = GetParam();
  DrawCommand d = picture(quarters_, {100, 100, 40, 20});
  d.rotation = c.rotation;
  d.pivot = c.pivot;
  DrawList list;
  list.commands = {d};
  const Image image = render(list);
  struct Probe {
    Vec2 at;
    Pixel want;
  };
  for (const Probe& p : {Probe{c.red, kRed}, Probe{c.blue, kBlue}, Probe{c.green, kGreen}, Probe{c.white, kWhite}}) {
    const Pixel got = image.pixelAt(int(p.at.x), int(p.at.y));
    EXPECT_TRUE(near(got, p.want, 40)) << "at " << p.at.x << "," << p.at.y << ": " << str(got) << " expected "
                                       << str(p.want);
  }
}

// Clockwise on screen. About the centre (120, 110) a quarter turn stands the picture up
// 20 wide and 40 high; about the top-left corner it swings down to the left of it.
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedSprite,
    ::testing::Values(TurnCase{"quarter_about_centre", 90, {0.5f, 0.5f}, {125, 100}, {125, 120}, {115, 100}, {115, 120}},
                      TurnCase{"half_about_centre", 180, {0.5f, 0.5f}, {130, 115}, {110, 115}, {130, 105}, {110, 105}},
                      TurnCase{"three_quarters_about_centre", 270, {0.5f, 0.5f}, {115, 120}, {115, 100}, {125, 120}, {125, 100}},
                      TurnCase{"quarter_back_is_three_quarters", -90, {0.5f, 0.5f}, {115, 120}, {115, 100}, {125, 120}, {125, 100}},
                      TurnCase{"quarter_about_top_left", 90, {0, 0}, {95, 110}, {95, 130}, {85, 110}, {85, 130}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(DerivedPictures, ATurnedSpriteTakesItsTint) {
  struct TintCase {
    Color tint;
    Pixel red;  // the red quarter over black
  };
  const TintCase cases[] = {{{1, 1, 1, 0.5f}, {128, 0, 0, 255}}, {{0.5f, 1, 1, 1}, {128, 0, 0, 255}}, {{1, 1, 1, 1}, kRed}};
  for (const TintCase& c : cases) {
    DrawCommand d = picture(quarters_, {100, 100, 40, 20});
    d.rotation = 90;
    d.color = c.tint;
    DrawList list;
    list.commands = {d};
    const Pixel got = render(list).pixelAt(125, 100);
    EXPECT_TRUE(near(got, c.red, 6)) << str(got) << " expected " << str(c.red);
  }
}

TEST_F(DerivedPictures, ASpinningSpriteIsTurnedOncePerAngleStep) {
  auto spin = [&](float from, int frames, float perFrame) {
    for (int i = 0; i < frames; ++i) {
      DrawCommand d = picture(quarters_, {100, 100, 40, 20});
      d.rotation = from + perFrame * float(i);
      DrawList list;
      list.commands = {d};
      (void)render(list, 320, 240);
    }
  };
  const int before = derived();
  spin(10, 6, 0);  // one angle, held
  EXPECT_EQ(derived(), before + 1);
  // Two full turns in steps of a degree: every step once, the second turn made nothing.
  spin(0, 720, 1);
  EXPECT_EQ(derived(), before + 72);
}

TEST_F(DerivedPictures, ABurstOfNewAnglesSpreadsItsTurnsOverFramesAndDrawsEveryPiece) {
  // Twenty pieces, each at an angle not turned yet, in a row.
  DrawList list;
  for (int i = 0; i < 20; ++i) {
    DrawCommand d = picture(quarters_, {float(20 + 60 * i), 100, 40, 20});
    d.rotation = 5.f * float(i + 1);
    list.commands.push_back(d);
  }
  const int before = derived();
  const Image first = render(list);
  const int madeFirst = derived() - before;
  EXPECT_GT(madeFirst, 0);
  EXPECT_LT(madeFirst, 20);
  for (int i = 0; i < 20; ++i) {
    const Pixel centreLeft = first.pixelAt(20 + 60 * i + 12, 110);
    EXPECT_FALSE(near(centreLeft, kBlack, 30)) << "piece " << i << " not drawn";
  }
  // The rest are made in the frames that follow, each once.
  for (int frame = 0; frame < 5; ++frame) (void)render(list);
  EXPECT_EQ(derived() - before, 20);
}

// ---- nine-patches at rest ----

// A 32 x 32 frame: an 8-pixel border, opaque red, round a half-transparent blue centre.
constexpr const char* kPanelSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">)"
    R"(<rect x="0" y="0" width="32" height="32" fill="#ff0000"/>)"
    R"(<rect x="8" y="8" width="16" height="16" fill="#ffffff"/>)"
    R"(<rect x="8" y="8" width="16" height="16" fill="#0000ff" fill-opacity="0.5"/></svg>)";

DrawList panelList(const PictureRef& panel, Rect rect, Color tint) {
  DrawCommand cmd = picture(panel, rect);
  cmd.slice = {8, 8, 8, 8};
  cmd.color = tint;
  DrawList list;
  // Over a green ground, so the panel's own alpha shows in what it leaves of it.
  list.commands = {solid({0, 0, 1280, 720}, {0, 1, 0, 1}), cmd};
  return list;
}

int differentPixels(const Image& a, const Image& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!near(a.pixelAt(x, y), b.pixelAt(x, y), 2)) ++n;
  return n;
}

TEST_F(DerivedPictures, APanelAtRestLooksAsItsPartsDrawnOneByOne) {
  struct PanelCase {
    const char* what;
    Rect rect;
    Color tint;
  };
  const PanelCase cases[] = {{"plain", {100, 100, 320, 128}, {1, 1, 1, 1}},
                             {"faded", {100, 100, 320, 128}, {1, 1, 1, 0.5f}},
                             {"tinted", {100, 100, 320, 128}, {1, 0.5f, 0.5f, 1}},
                             {"off whole pixels", {100.4f, 99.6f, 200.3f, 96.5f}, {1, 1, 1, 1}}};
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto panel = pictureAt(dir_.write(std::string("panel_") + c.what + ".svg", kPanelSvg), 32, 32);
    const DrawList list = panelList(panel, c.rect, c.tint);
    const int before = derived();
    const Image first = render(list);
    EXPECT_EQ(derived(), before) << "composed before it rested";
    Image rested;
    for (int i = 0; i < 5; ++i) rested = render(list);
    EXPECT_EQ(derived(), before + 1) << "composed once at rest";
    EXPECT_EQ(differentPixels(first, rested), 0);
  }
}

TEST_F(DerivedPictures, APanelWhoseSizeChangesEveryFrameIsNeverComposed) {
  auto panel = pictureAt(dir_.write("panel.svg", kPanelSvg), 32, 32);
  const int before = derived();
  for (int i = 0; i < 20; ++i) (void)render(panelList(panel, {100, 100, 300.f + float(i) * 2, 120}, {1, 1, 1, 1}));
  EXPECT_EQ(derived(), before);
}

// ---- numbers from glyphs ----

DrawList textList(const std::string& text, float size, bool bold, Color colour) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Text;
  d.rect = {40, 40, 900, 120};
  d.runs = {{text, colour, bold}};
  d.fontSize = size;
  d.hAlign = HAlign::Left;
  DrawList list;
  list.commands = {d};
  return list;
}

TEST_F(DerivedPictures, ANumberLaidOutFromGlyphsLooksAsTheWholeTextWould) {
  struct NumberCase {
    const char* text;
    float size;
    bool bold;
    Color colour;
  };
  const NumberCase cases[] = {{"4,437,327", 60, true, {1, 0.9f, 0.6f, 1}},
                              {"10,000,000", 26, false, {1, 1, 1, 1}},
                              {"1,111,111", 14, true, {1, 1, 1, 1}},
                              {"0.25", 44, false, {0.2f, 1, 0.4f, 1}},
                              {"900,000", 54, true, {1, 1, 1, 0.5f}}};
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    const int before = renderer().stats().textRenders;
    const Image glyphs = render(textList(c.text, c.size, c.bold, c.colour));
    // A trailing space makes it a text like any other, rendered whole; it adds no pixel.
    const Image whole = render(textList(std::string(c.text) + " ", c.size, c.bold, c.colour));
    EXPECT_EQ(renderer().stats().textRenders, before + 1 + int(std::set<char>(c.text, c.text + std::strlen(c.text)).size()))
        << "the glyphs once each, then the whole text";
    EXPECT_EQ(differentPixels(glyphs, whole), 0);
  }
}

TEST_F(DerivedPictures, ACountUpRendersEachGlyphOnceNotEachValue) {
  const int before = renderer().stats().textRenders;
  for (int i = 0; i < 120; ++i) {
    std::string value = std::to_string(1000000 + i * 73129);
    for (int at = int(value.size()) - 3; at > 0; at -= 3) value.insert(size_t(at), ",");
    (void)render(textList(value, 60, true, {1, 1, 1, 1}), 320, 240);
  }
  EXPECT_LE(renderer().stats().textRenders, before + 11);
}

// ---- an SVG met at a resting size ----

constexpr const char* kSplitSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<rect x="0" y="0" width="8" height="16" fill="#ff0000"/>)"
    R"(<rect x="8" y="0" width="8" height="16" fill="#0000ff"/></svg>)";

TEST_F(DerivedPictures, AnSvgRestingWhereItFirstShowsIsRasterisedOnce) {
  auto svg = pictureAt(dir_.write("split.svg", kSplitSvg), 16, 16);
  DrawList list;
  list.commands = {picture(svg, {0, 0, 130, 130})};
  const int before = renderer().stats().svgRasterisations;
  Image image;
  for (int i = 0; i < 6; ++i) image = render(list);
  EXPECT_EQ(renderer().stats().svgRasterisations, before + 1);
  // Made at exactly the drawn size: split sharply at the middle.
  EXPECT_TRUE(near(image.pixelAt(64, 65), kRed, 10));
  EXPECT_TRUE(near(image.pixelAt(65, 65), kBlue, 10));
}

TEST_F(DerivedPictures, AnSvgGrowingByAPixelAFrameBorrowsUntilItRests) {
  auto svg = pictureAt(dir_.write("split.svg", kSplitSvg), 16, 16);
  const int before = renderer().stats().svgRasterisations;
  auto drawAt = [&](float size) {
    DrawList list;
    list.commands = {picture(svg, {0, 0, size, size})};
    (void)render(list, 320, 240);
  };
  // Its first size, then sizes a borrowed texture serves, then the size it rests at.
  for (float size = 120; size < 130; size += 1) drawAt(size);
  EXPECT_EQ(renderer().stats().svgRasterisations, before + 1);
  for (int i = 0; i < 4; ++i) drawAt(130);
  EXPECT_EQ(renderer().stats().svgRasterisations, before + 2);
}

}  // namespace
}  // namespace platform
