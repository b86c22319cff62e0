#include "app/screen_frames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "scenes/scenes.h"
#include "support/engine_fixture.h"

namespace {

// The frames of the lobby and a machine opened from it, put on a headless screen as the
// program does.
class ScreenFramesTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::WindowOptions options;
    options.headless = true;
    std::string error;
    screen_ = platform::SdlApp::create(options, &error);
    ASSERT_TRUE(screen_) << error;
    frames_ = std::make_unique<app::ScreenFrames>(*engine, *screen_, nullptr);
    game::registerScenes(engine->scenes());
  }
  void TearDown() override {
    frames_.reset();
    screen_.reset();
    EngineFixture::TearDown();
  }

  int made() const {
    const auto& s = screen_->renderer().stats();
    return s.svgRasterisations + s.fileLoads;
  }

  std::unique_ptr<platform::SdlApp> screen_;
  std::unique_ptr<app::ScreenFrames> frames_;
};

// A machine's start-up builds its reels: shown before that, its first picture would name none
// of their symbols and the next frames would make them. It is first shown once started, with
// everything prepared, and its idle frames make nothing more.
TEST_F(ScreenFramesTest, ANewSceneIsFirstShownOnceStartedWithAllItsPicturesMade) {
  engine->scenes().loadNow("Lobby");
  frame();
  ASSERT_TRUE(frames_->show(0));
  engine->scenes().loadNow("Game");
  const int before = made();
  EXPECT_FALSE(frames_->show(0)) << "not started yet: the lobby's frame stays";
  EXPECT_EQ(made(), before);
  frame();
  EXPECT_TRUE(frames_->show(0));
  EXPECT_GT(screen_->renderer().stats().prepared, 0);
  const int first = made();
  for (int f = 0; f < 30; ++f) {
    frame();
    frames_->show(0);
  }
  EXPECT_EQ(made(), first) << "an idle machine's frames made pictures its first one did not prepare";
}

}  // namespace
