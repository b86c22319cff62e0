/*
 * Exercises SdlApp::presentIfChanged, which returns true when it draws a list and false when it
 * skips one. A drawn list is exchanged with the caller's for the frame shown before, while a
 * skipped one stays put, so the tests build their list anew before presenting again. Pixels read
 * back from the last frame confirm what is really on screen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/media/resources.h"
#include "platform/sdl/sdl_app.h"
#include "render_support.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// The rectangle is x, y, width, height: the default covers 100 to 300 both ways, so the tests'
// sample point (150, 150) lies inside it.
DrawList frameOf(Color c, Rect r = {100, 100, 200, 200}) {
  DrawList list;
  list.commands.push_back(solid(r, c));
  return list;
}

Pixel at(SdlApp& app, int x, int y) { return app.lastFrame().pixelAt(x, y); }

using PresentIfChanged = RenderTest;

TEST_F(PresentIfChanged, DrawsOnlyAFrameThatDiffersFromTheOneShown) {
  DrawList list = frameOf({1, 0, 0, 1});
  EXPECT_TRUE(app_->presentIfChanged(list)) << "the first frame is always drawn";
  EXPECT_TRUE(near(at(*app_, 150, 150), kRed)) << str(at(*app_, 150, 150));

  // Built again because the draw above took the list's commands. Equal content in a new list is
  // enough to be skipped.
  list = frameOf({1, 0, 0, 1});
  EXPECT_FALSE(app_->presentIfChanged(list));
  EXPECT_TRUE(near(at(*app_, 150, 150), kRed)) << "a skipped frame leaves the shown one";

  list = frameOf({0, 1, 0, 1});
  EXPECT_TRUE(app_->presentIfChanged(list));
  EXPECT_TRUE(near(at(*app_, 150, 150), kGreen)) << str(at(*app_, 150, 150));
  // The colour at the sample point stays green here, so only the return value can show that the
  // height counts.
  list = frameOf({0, 1, 0, 1}, {100, 100, 200, 201});
  EXPECT_TRUE(app_->presentIfChanged(list)) << "a rectangle one pixel taller";
}

TEST_F(PresentIfChanged, HandsBackTheReplacedFrameForTheNextBuild) {
  DrawList list = frameOf({1, 0, 0, 1});
  ASSERT_TRUE(app_->presentIfChanged(list));
  EXPECT_TRUE(list.commands.empty()) << "nothing was shown before the first frame";
  list = frameOf({0, 0, 1, 1});
  ASSERT_TRUE(app_->presentIfChanged(list));
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].color, (Color{1, 0, 0, 1})) << "the frame it replaced";
  // Skipped, the list stays with the caller.
  list = frameOf({0, 0, 1, 1});
  EXPECT_FALSE(app_->presentIfChanged(list));
  EXPECT_EQ(list, frameOf({0, 0, 1, 1}));
}

TEST_F(PresentIfChanged, AnUnchangedFrameIsDrawnAgainOnceTheOutputIsLost) {
  struct Case {
    const char* what;
    // The table's lambdas capture nothing, which lets them convert to this plain pointer; the app
    // comes in as the argument.
    void (*lose)(SdlApp&);
  };
  const Case cases[] = {
      {"the window was uncovered, resized or restored", [](SdlApp& a) { a.invalidate(); }},
      {"a frame was drawn without being kept", [](SdlApp& a) { a.present(frameOf({1, 1, 1, 1})); }},
  };
  for (const auto& c : cases) {
    DrawList list = frameOf({0, 0, 1, 1});
    // The result goes unchecked because it depends on the case: the app is shared, so the second
    // case starts with this blue frame already shown.
    app_->presentIfChanged(list);
    c.lose(*app_);
    list = frameOf({0, 0, 1, 1});
    EXPECT_TRUE(app_->presentIfChanged(list)) << c.what;
    EXPECT_TRUE(near(at(*app_, 150, 150), kBlue)) << c.what << ": " << str(at(*app_, 150, 150));
    list = frameOf({0, 0, 1, 1});
    EXPECT_FALSE(app_->presentIfChanged(list)) << c.what << ", then shown again";
  }
}

TEST_F(PresentIfChanged, APictureOffTheCanvasDoesNotMakeAFrame) {
  // The second rectangle is 100 wide: at -300 it spans -300 to -200 and at -250 it ends at -150,
  // both out of sight. At -50 it reaches x = 50, so the pixel at (10, 350) turns green.
  auto withSolidAt = [](float x) {
    DrawList list = frameOf({1, 0, 0, 1});
    list.commands.push_back(solid({x, 300, 100, 100}, {0, 1, 0, 1}));
    return list;
  };
  DrawList list = withSolidAt(-300);
  ASSERT_TRUE(app_->presentIfChanged(list));
  list = withSolidAt(-250);
  EXPECT_FALSE(app_->presentIfChanged(list));
  list = withSolidAt(-50);
  EXPECT_TRUE(app_->presentIfChanged(list));
  EXPECT_TRUE(near(at(*app_, 10, 350), kGreen)) << str(at(*app_, 10, 350));
}

TEST_F(PresentIfChanged, AnUnchangedFrameIsDrawnAgainUntilItsPicturesAreSharp) {
  // A picture drawn at a size new to it shows a stand-in texture until the size has held for
  // a few frames; skipping those frames would leave the stand-in on screen for good.
  TempDir dir;
  auto svg = std::make_shared<Picture>();
  svg->name = "disc";
  svg->source = dir.write("disc.svg",
                          R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                          R"(<circle cx="8" cy="8" r="8" fill="#ff0000"/></svg>)");
  svg->width = svg->height = 16;
  auto frame = [&](float size) {
    DrawList list;
    DrawCommand& c = list.add(DrawCommand::Kind::Picture);
    c.picture = svg;
    c.rect = {100, 100, size, size};
    return list;
  };
  // A tween passes through sizes, then rests at one.
  for (float size : {180.f, 190.f, 199.f, 200.f}) {
    DrawList list = frame(size);
    app_->presentIfChanged(list);
  }
  int drawn = 0;
  for (int repeat = 0; repeat < 10; ++repeat) {
    DrawList list = frame(200);
    if (app_->presentIfChanged(list)) ++drawn;
  }
  EXPECT_GE(drawn, 1) << "the resting size first showed a stand-in";
  EXPECT_LE(drawn, 4) << "once sharp, the frame is skipped";
  // With nothing left to sharpen, the same list must now be skipped.
  EXPECT_FALSE(renderer().wouldRedrawSharper());
  DrawList list = frame(200);
  EXPECT_FALSE(app_->presentIfChanged(list));
}

TEST_F(PresentIfChanged, AHeadlessAppSaysItDrawsOffScreenInSoftware) {
  EXPECT_EQ(app_->rendererChoice().name, kSoftwareRenderer);
  EXPECT_EQ(describe(app_->rendererChoice()), "renderer: software (headless, off screen)");
}

}  // namespace
}  // namespace platform
