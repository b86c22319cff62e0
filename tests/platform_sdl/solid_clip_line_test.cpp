/*
 * Draws short command lists off screen at a chosen output size and checks single pixels against
 * expected colours. The three suites are tables of scenes fed to one parameterised test, which
 * renders a scene once and then reads its probes. Commands use the 1280 x 720 design space while
 * probes are output pixels, so expected positions carry the letterbox scale and offset. The last
 * two tests present through the app instead and check the headless frame and the reported
 * letterbox.
 */
#include <gtest/gtest.h>

#include "render_support.h"

namespace platform {
namespace {

struct Probe {
  int x, y;
  Pixel expected;
};

struct SceneCase {
  const char* name;
  int w, h;  // output size
  std::vector<DrawCommand> commands;
  std::vector<Probe> probes;
};

// GoogleTest finds this by argument lookup; without it a failing case would show its parameter as
// a dump of bytes.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class SceneProbeTest : public RenderTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneProbeTest, PixelsMatch) {
  const SceneCase& c = GetParam();
  DrawList list;
  list.commands = c.commands;
  const Image image = render(list, c.w, c.h);
  // A wrong size ends the test here, before probes are read from an image they were not placed
  // for.
  ASSERT_EQ(image.width, c.w);
  ASSERT_EQ(image.height, c.h);
  for (const Probe& p : c.probes) {
    const Pixel got = image.pixelAt(p.x, p.y);
    EXPECT_TRUE(near(got, p.expected)) << "at " << p.x << "," << p.y << ": " << str(got) << " expected "
                                       << str(p.expected);
  }
}

const Color kRedC{1, 0, 0, 1}, kBlueC{0, 0, 1, 1}, kWhiteC{1, 1, 1, 1};

// Corners just inside and just outside an output rect.
std::vector<Probe> edges(int x, int y, int w, int h, Pixel inside) {
  // Rects are half open: for (100, 50, 200, 100) pixel (299, 149) is painted, while (300, 149) and
  // (299, 150) stay black. The rect must start at least one pixel inside the image, or x - 1 and y
  // - 1 fall outside it.
  return {{x, y, inside},          {x + w - 1, y + h - 1, inside}, {x - 1, y, kBlack},
          {x, y - 1, kBlack},      {x + w, y + h - 1, kBlack},     {x + w - 1, y + h, kBlack}};
}

// The scale is the smaller of w / 1280 and h / 720, with equal bars filling the rest. 1280 x 1024
// keeps scale 1 and moves y = 50 down by 152 to 202; 2560 x 720 moves x = 100 right by 640 to 740.
// At 1000 x 1000 the scale is 0.78125, so the two tiles meet inside pixel 62, at 62.5.
INSTANTIATE_TEST_SUITE_P(
    Solids, SceneProbeTest,
    ::testing::Values(
        SceneCase{"at_design_size", 1280, 720, {solid({100, 50, 200, 100}, kRedC)}, edges(100, 50, 200, 100, kRed)},
        SceneCase{"half_size", 640, 360, {solid({100, 50, 200, 100}, kRedC)}, edges(50, 25, 100, 50, kRed)},
        SceneCase{"tall_window", 1280, 1024, {solid({100, 50, 200, 100}, kRedC)}, edges(100, 202, 200, 100, kRed)},
        SceneCase{"wide_window", 2560, 720, {solid({100, 50, 200, 100}, kRedC)}, edges(740, 50, 200, 100, kRed)},
        // Drawing past the canvas edge does not paint the bars.
        SceneCase{"bars_stay_black",
                  1280,
                  1024,
                  {solid({-200, -200, 1680, 1120}, kWhiteC)},
                  {{640, 151, kBlack}, {640, 152, kWhite}, {640, 871, kWhite}, {640, 872, kBlack}}},
        SceneCase{"half_alpha_blends",
                  1280,
                  720,
                  {solid({0, 0, 100, 100}, kRedC), solid({0, 0, 200, 100}, {1, 1, 1, 0.5f})},
                  {{50, 50, {255, 128, 128, 255}}, {150, 50, {128, 128, 128, 255}}}},
        // Tiles sharing an edge at a fractional scale leave no seam between them.
        SceneCase{"no_seams_at_fractional_scale",
                  1000,
                  1000,
                  {solid({0, 0, 80, 720}, kRedC), solid({80, 0, 80, 720}, kRedC)},
                  {{61, 500, kRed}, {62, 500, kRed}, {63, 500, kRed}, {64, 500, kRed}}},
        // A 200 x 40 bar turned a quarter about its centre stands upright.
        SceneCase{"rotated_quarter",
                  1280,
                  720,
                  {solid({540, 340, 200, 40}, kRedC, 90)},
                  {{640, 270, kRed}, {640, 450, kRed}, {560, 360, kBlack}, {720, 360, kBlack}}},
        // About its top-left corner, clockwise: the bar hangs down from that corner.
        SceneCase{"rotated_about_pivot",
                  1280,
                  720,
                  {[] {
                    // The corner at (600, 300) stays put, so the bar covers x 560 to 600 and y 300
                    // to 500. The black probe (700, 320) lies where the unturned bar would be.
                    auto d = solid({600, 300, 200, 40}, kRedC, 90);
                    d.pivot = {0, 0};
                    return d;
                  }()},
                  {{590, 400, kRed}, {700, 320, kBlack}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// The nested pair leaves x 320 to 639. After one pop the outer clip alone applies, so blue reaches
// x = 100 but not 700; after the second, red reaches x = 1000. In the disjoint case each probe
// lies in one clip only, so honouring just the latest push would light (250, 250).
INSTANTIATE_TEST_SUITE_P(
    Clips, SceneProbeTest,
    ::testing::Values(
        SceneCase{"cuts_a_solid",
                  1280,
                  720,
                  {pushClip({0, 0, 640, 720}), solid({0, 0, 1280, 720}, kRedC), popClip()},
                  {{639, 360, kRed}, {640, 360, kBlack}}},
        SceneCase{"nested_clips_intersect",
                  1280,
                  720,
                  {pushClip({0, 0, 640, 720}), pushClip({320, 0, 640, 720}), solid({0, 0, 1280, 720}, kRedC)},
                  {{319, 360, kBlack}, {320, 360, kRed}, {639, 360, kRed}, {640, 360, kBlack}}},
        SceneCase{"pop_restores_outer_clip",
                  1280,
                  720,
                  {pushClip({0, 0, 640, 720}), pushClip({320, 0, 640, 720}), popClip(),
                   solid({0, 0, 1280, 720}, kBlueC), popClip(), solid({0, 600, 1280, 120}, kRedC)},
                  {{100, 360, kBlue}, {639, 360, kBlue}, {700, 360, kBlack}, {1000, 650, kRed}}},
        SceneCase{"disjoint_clips_hide_everything",
                  1280,
                  720,
                  {pushClip({0, 0, 100, 100}), pushClip({200, 200, 100, 100}), solid({0, 0, 1280, 720}, kRedC)},
                  {{50, 50, kBlack}, {250, 250, kBlack}}},
        SceneCase{"clip_scales_with_the_canvas",
                  640,
                  360,
                  {pushClip({0, 0, 640, 720}), solid({0, 0, 1280, 720}, kRedC)},
                  {{319, 100, kRed}, {320, 100, kBlack}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

DrawCommand line(std::vector<Vec2> points, float width, Color c) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Line;
  d.points = std::move(points);
  d.width = width;
  d.color = c;
  return d;
}

// Width is centred on the path: 10 at y = 300 covers 295 to 305, and at half size 147.5 to 152.5.
// In the joint case (307, 93) lies past the square ends of both segments, and a bevelled corner
// would miss it too.
INSTANTIATE_TEST_SUITE_P(
    Lines, SceneProbeTest,
    ::testing::Values(
        SceneCase{"straight_has_its_width",
                  1280,
                  720,
                  {line({{100, 300}, {500, 300}}, 10, kRedC)},
                  {{300, 296, kRed}, {300, 303, kRed}, {300, 290, kBlack}, {300, 310, kBlack}, {90, 300, kBlack}}},
        // A right-angle turn keeps its outer corner filled: the joint is mitred, not notched.
        SceneCase{"joint_is_filled",
                  1280,
                  720,
                  {line({{100, 100}, {300, 100}, {300, 300}}, 20, kRedC)},
                  {{307, 93, kRed}, {200, 100, kRed}, {300, 200, kRed}, {320, 120, kBlack}}},
        SceneCase{"scales_with_the_canvas",
                  640,
                  360,
                  {line({{100, 300}, {500, 300}}, 10, kRedC)},
                  {{150, 148, kRed}, {150, 151, kRed}, {150, 145, kBlack}, {150, 155, kBlack}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(RenderTest, HeadlessFrameShowsWhatWasPresented) {
  DrawList list;
  list.commands = {solid({100, 100, 50, 50}, {0, 1, 0, 1})};
  app_->present(list);
  const Image frame = app_->lastFrame();
  ASSERT_EQ(frame.width, 1280);
  EXPECT_TRUE(near(frame.pixelAt(120, 120), kGreen));
  EXPECT_TRUE(near(frame.pixelAt(200, 120), kBlack));
  EXPECT_EQ(app_->letterbox().scale, 1);
}

TEST_F(RenderTest, RenderingToAnImageLeavesTheShownLetterbox) {
  DrawList list;
  app_->present(list);
  (void)render(list, 640, 360);
  // The image was drawn at half size, yet the letterbox must still be the one of the presented
  // frame.
  EXPECT_EQ(renderer().letterbox().scale, 1);
}

}  // namespace
}  // namespace platform
