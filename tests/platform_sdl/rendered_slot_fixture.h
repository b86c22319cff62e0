#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/sdl/sdl_app.h"
#include "platform/ui/draw_list_builder.h"
#include "support/slot_fixture.h"

namespace testing_support {

// A real slot scene from the shipped data, with the real renderer off screen (the offscreen
// driver and SDL's software renderer) to draw its frames.
class RenderedSlotFixture : public SlotFixture {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SlotFixture::SetUp();
    platform::WindowOptions options;
    options.headless = true;
    std::string error;
    app_ = platform::SdlApp::create(options, &error);
    ASSERT_TRUE(app_) << error;
  }
  void TearDown() override {
    app_.reset();
    SlotFixture::TearDown();
  }
  // The scene as it stands, drawn at the canvas size.
  platform::Image draw() {
    platform::ui::buildDrawList(scene(), list_, services().text);
    return app_->renderer().renderToImage(list_, 1280, 720);
  }

  std::unique_ptr<platform::SdlApp> app_;
  platform::DrawList list_;
};

}  // namespace testing_support
