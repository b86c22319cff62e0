#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "features/wheel_controller.h"
#include "platform/scene/node.h"
#include "platform/sdl/sdl_app.h"
#include "platform/ui/cache_as_picture.h"
#include "platform/ui/draw_list_builder.h"
#include "render_support.h"
#include "rendered_slot_fixture.h"
#include "support/slot_fixture.h"

namespace {

using platform::Image;

// Share of the pixels of `a` and `b` that differ by more than `tolerance` in a channel.
double differingShare(const Image& a, const Image& b, int tolerance) {
  if (a.width != b.width || a.height != b.height || a.width == 0) return 1;
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!platform::near(a.pixelAt(x, y), b.pixelAt(x, y), tolerance)) ++n;
  return double(n) / double(a.width * a.height);
}

// A real scene from the shipped data drawn by the real renderer off screen.
class ScenePictures : public testing_support::RenderedSlotFixture {
 protected:
  int made() const {
    const auto& s = app_->renderer().stats();
    return s.svgRasterisations + s.fileLoads;
  }
};

// The reward wheel is composed once and turned as one picture; drawn piece by piece instead,
// it shows the same, still and turned (edges resampled differently, so a few pixels differ
// a little).
TEST_F(ScenePictures, TheComposedWheelShowsWhatItsPiecesShow) {
  auto* wheel = game::WheelController::Instance;
  ASSERT_NE(wheel, nullptr);
  auto* cache = wheel->wheelObj->get<platform::ui::CacheAsPicture>();
  ASSERT_NE(cache, nullptr);
  wheel->OpenWheel();
  advance(1);
  for (float angle : {0.f, 30.f, 117.5f}) {
    SCOPED_TRACE(angle);
    wheel->wheelObj->setLocalEuler({0, 0, angle});
    cache->setEnabled(true);
    const int composedBefore = app_->renderer().stats().composedPictures;
    const Image composed = draw();
    (void)draw();
    EXPECT_EQ(app_->renderer().stats().composedPictures, composedBefore + (angle == 0 ? 1 : 0))
        << "composed once, whatever the angle";
    cache->setEnabled(false);
    const Image pieces = draw();
    // The wheel covers a fifth of the screen: turned the wrong way or misplaced, a good part
    // of that would differ.
    const bool still = angle == 0;
    EXPECT_LT(differingShare(composed, pieces, 48), still ? 0.001 : 0.015);
    EXPECT_LT(differingShare(composed, pieces, 8), still ? 0.002 : 0.05);
  }
}

// The wheel's panel pops in and out scaled: the wheel keeps its one picture, composed at the
// size the pop starts at and at the size it comes to rest at and at no size in between, and
// shows what its pieces show at a size along the way.
TEST_F(ScenePictures, TheWheelPoppingInAndOutIsComposedAtItsRestingSizeOnly) {
  auto* wheel = game::WheelController::Instance;
  ASSERT_NE(wheel, nullptr);
  auto* cache = wheel->wheelObj->get<platform::ui::CacheAsPicture>();
  ASSERT_NE(cache, nullptr);
  const int composedBefore = app_->renderer().stats().composedPictures;
  wheel->wheelObj->setLocalEuler({0, 0, 40});
  wheel->OpenWheel();
  frame();
  (void)draw();
  const platform::PictureRef picture = cache->picture;
  ASSERT_NE(picture, nullptr);
  for (int f = 0; f < 40; ++f) {
    frame();
    (void)draw();
    EXPECT_EQ(cache->picture, picture) << "frame " << f;
  }
  EXPECT_EQ(app_->renderer().stats().composedPictures, composedBefore + 2) << "its first size and its resting size";
  wheel->animator->setTrigger("Hide");
  for (int f = 0; f < 30; ++f) {
    frame();
    (void)draw();
  }
  wheel->OpenWheel();
  for (int f = 0; f < 40; ++f) {
    frame();
    (void)draw();
  }
  EXPECT_EQ(cache->picture, picture);
  EXPECT_EQ(app_->renderer().stats().composedPictures, composedBefore + 2) << "closing and opening again";

  // Halfway through a pop, scaled and turned, drawn from the picture or piece by piece.
  platform::Node& panel = *wheel->wheelObj->parent();
  wheel->animator->setEnabled(false);
  panel.setLocalScale({0.95f, 0.95f, 1});
  const Image composed = draw();
  cache->setEnabled(false);
  const Image pieces = draw();
  EXPECT_EQ(cache->picture, picture);
  EXPECT_LT(differingShare(composed, pieces, 48), 0.015);
  EXPECT_LT(differingShare(composed, pieces, 8), 0.05);
}

// The pictures of a scene are made before its first frame: later frames of play, with
// panels opening and popping in, rasterise and read nothing more.
TEST_F(ScenePictures, NothingIsRasterisedAfterTheFirstFrame) {
  struct Case {
    const char* scene;
    const char* what;
  };
  const Case cases[] = {{"Game", "an idle machine"}, {"Game3", "another machine"}, {"Lobby", "the lobby"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->scenes().loadNow(c.scene);
    frame();
    (void)draw();
    const int first = made();
    EXPECT_GT(first, 0);
    for (int f = 0; f < 60; ++f) {
      frame();
      (void)draw();
    }
    EXPECT_EQ(made(), first);
  }
  // The wheel panel pops in with every picture made ahead.
  engine->scenes().loadNow("Game");
  frame();
  (void)draw();
  const int first = made();
  game::WheelController::Instance->OpenWheel();
  for (int f = 0; f < 60; ++f) {
    frame();
    (void)draw();
  }
  EXPECT_EQ(made(), first);
}

// What the renderer holds for pictures in play, counted in bytes: every picture a scene may
// show is made once at the sizes it is drawn at and rests at, and nothing else is kept (no
// pixels beside their textures, no texture for the size a hidden panel starts popping in at,
// none of the last scene's pictures). Today's art needs about 103 MiB here with the wheel
// open; the lobby's 28 MiB kept beside it goes over the bound.
TEST_F(ScenePictures, PicturesHeldInPlayStayWithinTheirBound) {
  constexpr size_t kBound = size_t(108) << 20;
  size_t most = 0;
  for (const char* scene : {"Lobby", "Game"}) {
    engine->scenes().loadNow(scene);
    frame();
    (void)draw();
    most = std::max(most, app_->renderer().pictureBytes());
  }
  EXPECT_GT(most, size_t(1) << 20) << "the shipped pictures are counted";
  game::WheelController::Instance->OpenWheel();
  for (int f = 0; f < 60; ++f) {
    frame();
    (void)draw();
    most = std::max(most, app_->renderer().pictureBytes());
  }
  EXPECT_LE(most, kBound) << most / (1 << 20) << " MiB";
}

// Going back and forth between scenes holds what the scene shown needs, not what every scene
// seen so far needed; a scene that comes back has its pictures made again before its first
// frame.
TEST_F(ScenePictures, ScenesShownBeforeLeaveNoPicturesBehind) {
  auto show = [&](const char* scene) {
    engine->scenes().loadNow(scene);
    frame();
    (void)draw();
    return app_->renderer().pictureBytes();
  };
  const size_t lobby = show("Lobby");
  const size_t game = show("Game3");
  EXPECT_LT(show("Lobby"), lobby + game / 2);
  EXPECT_LT(show("Game3"), game + lobby / 2);
  const int made = app_->renderer().stats().svgRasterisations;
  for (int f = 0; f < 30; ++f) {
    frame();
    (void)draw();
  }
  EXPECT_EQ(app_->renderer().stats().svgRasterisations, made);
}

}  // namespace
