/*
 * Lets a test draw a list of commands off screen and check the pixels that come back. The fixture
 * creates the app before the test body runs, and render turns a list into an image through it. The
 * free functions build commands for that list, or compare, print and locate pixels of the image.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/draw_list.h"
#include "platform/media/image.h"
#include "platform/sdl/sdl_app.h"

namespace platform {

// One headless app per test: the offscreen driver and a software renderer, so the tests
// need no display.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the app is created, because SDL reads these variables when it initialises; the
    // final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    WindowOptions options;
    options.headless = true;
    app_ = SdlApp::create(options, &error);
    // A fatal failure here makes GoogleTest skip the test body, so render can use app_ without a
    // null check.
    ASSERT_TRUE(app_) << error;
  }
  void TearDown() override { app_.reset(); }

  Image render(const DrawList& list, int w = 1280, int h = 720) {
    return app_->renderer().renderToImage(list, w, h);
  }
  SdlRenderer& renderer() { return app_->renderer(); }

  std::unique_ptr<SdlApp> app_;
};

inline DrawCommand solid(Rect r, Color c, float rotation = 0) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Solid;
  d.rect = r;
  d.color = c;
  d.rotation = rotation;
  return d;
}

inline DrawCommand pushClip(Rect r) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::PushClip;
  d.rect = r;
  return d;
}

inline DrawCommand popClip() {
  DrawCommand d;
  d.kind = DrawCommand::Kind::PopClip;
  return d;
}

// Alpha is not compared, and the bound is inclusive: with tolerance 3, 252 matches 255 but 251
// does not.
inline bool near(Pixel a, Pixel b, int tolerance = 3) {
  auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

inline std::string str(Pixel p) {
  return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

// Bounding box of the pixels that `pred` picks; w or h 0 when none.
template <class Pred>
Rect boundsOf(const Image& image, Pred pred) {
  // The box starts inverted, so the first picked pixel sets all four edges; x1 still at -1
  // afterwards means none was picked.
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (pred(image.pixelAt(x, y))) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  // Both edges are inclusive, hence the added 1: columns 3 to 5 give width 3.
  return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

inline constexpr Pixel kBlack{0, 0, 0, 255};
inline constexpr Pixel kRed{255, 0, 0, 255};
inline constexpr Pixel kGreen{0, 255, 0, 255};
inline constexpr Pixel kBlue{0, 0, 255, 255};
inline constexpr Pixel kWhite{255, 255, 255, 255};

}  // namespace platform
