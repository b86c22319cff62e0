/*
 * Checks how cameras are fitted to a screen and how a camera's picture is drawn at reduced size.
 * The two fitting formulas are checked on their own with tables of numbers, then through the
 * component that applies them when it wakes. The pixelation component is run against recording
 * render targets, which show how many were created and how many are still alive as the rect and
 * scale change.
 */
#include <gtest/gtest.h>

#include "platform/scene/node.h"
#include "platform/media/render_target.h"
#include "platform/scene/scene.h"
#include "platform/ui/camera.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "shell/pixelation.h"
#include "shell/reset_aspect.h"
#include "support/engine_fixture.h"

namespace {

using platform::Node;

// The size is scaled by the design's aspect, 800 / 480, over the screen's. For 1920 x 1080 that is
// 5 * 1.6667 / 1.7778 = 4.6875. The comparison is exact, so reordering the arithmetic can fail it
// through rounding alone.
TEST(FitOrthographicSize, KeepsTheDesignsWidthOnAnyScreen) {
  struct Case {
    float size, width, height, expected;
  };
  const Case cases[] = {
      {5, 1920, 1080, 4.6875f},
      {5, 800, 480, 4.9999995f},  // single-precision rounding on the design itself
      {5, 1280, 720, 4.6875f},
      {5, 1080, 1920, 14.814814f},  // portrait: much taller
      {2, 1024, 768, 2.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " on " << c.width << "x" << c.height);
    EXPECT_EQ(game::fitOrthographicSize(c.size, c.width, c.height), c.expected);
  }
}

TEST(FitFieldOfView, DividesTheAspectByOnePointFour) {
  struct Case {
    float fov, aspect, expected;
  };
  const Case cases[] = {{60, 1.4f, 60}, {60, 2.8f, 32.204228f}, {60, 0.7f, 98.213211f}, {90, 1.4f, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fov << " at " << c.aspect);
    EXPECT_NEAR(game::fitFieldOfView(c.fov, c.aspect), c.expected, 1e-3);
  }
}

class CameraFitTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override { emptyScene(); }
};

TEST_F(CameraFitTest, ResetAspectFitsItsCameraOnceWhenItWakes) {
  Node& n = scene().root().createChild("Cam");
  auto& cam = n.add<platform::ui::Camera>();
  auto& fit = n.add<game::ResetAspect>();
  EXPECT_FLOAT_EQ(cam.orthographicSize, 4.6875f);  // the default 1280 x 720 screen
  fit.screenSize = {800, 480};
  frame();
  EXPECT_FLOAT_EQ(cam.orthographicSize, 4.6875f);  // later screen changes are not followed

  Node& wide = scene().root().createChild("Wide");
  // Added to an inactive node, the component does not wake yet, so the screen and projection set
  // below are in place when it does.
  wide.setActive(false);
  auto& wideCam = wide.add<platform::ui::Camera>();
  auto& wideFit = wide.add<game::ResetAspect>();
  wideFit.screenSize = {1920, 1080};
  wideFit.projection = game::CameraProjection::Perspective;
  wide.setActive(true);
  // In perspective the orthographic size keeps its 5 and the field of view is fitted instead.
  EXPECT_FLOAT_EQ(wideCam.orthographicSize, 5);
  EXPECT_NEAR(wideFit.fieldOfView, game::fitFieldOfView(60, 1920.0f / 1080), 1e-4);

  // No camera: nothing to fit and nothing breaks.
  scene().root().createChild("Bare").add<game::ResetAspect>();
  frame();
}

TEST_F(CameraFitTest, PixelationDrawsTheCameraIntoAScaledTargetThatFollowsTheRect) {
  platform::RecordingRenderTargets targets;
  Node& camNode = scene().root().createChild("PixelCam");
  auto& cam = camNode.add<platform::ui::Camera>();
  Node& canvas = scene().root().createChild("Canvas");
  Node& view = canvas.createChild("View");
  auto& rect = platform::ui::place(view, platform::ui::Anchor::Center, {0, 0}, {200, 100});
  auto& image = view.add<platform::ui::UiImage>();
  auto& pix = view.add<game::Pixelation>();
  // Camera, scale and target factory are set before the first frame, which makes the target: 200 x
  // 100 at 0.25 gives 50 x 25.
  pix.cam = &cam;
  pix.scale = 0.25f;
  pix.renderTargets = &targets;
  frame();
  ASSERT_NE(cam.targetTexture, nullptr);
  EXPECT_EQ(cam.targetTexture->width, 50);
  EXPECT_EQ(cam.targetTexture->height, 25);
  EXPECT_EQ(cam.targetTexture->depthBits, 24);
  EXPECT_EQ(image.picture, cam.targetTexture->picture);

  struct Case {
    float w, h, scale;
    int expectW, expectH;  // 0: no target
  };
  const Case cases[] = {
      {301, 100, 0.5f, 150, 50},  // 150.5 rounds to the even 150
      {303, 100, 0.5f, 152, 50},  // 151.5 rounds to the even 152
      {200, 100, 0.25f, 50, 25},
      {0.4f, 100, 1, 0, 0},  // under one pixel wide: none made
      {200, 0, 1, 0, 0},
  };
  // Running total of targets made so far. Each case with a target differs in size from the one
  // before, so it must add exactly one.
  int made = targets.created;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.scale);
    pix.scale = c.scale;
    rect.setSize({c.w, c.h});
    frame();
    EXPECT_LE(targets.live.size(), 1u);  // the previous target is always released first
    // A size that rounds to zero must leave the camera without a target and create nothing. The
    // first such case follows a real target, so it also covers letting go of the old one.
    if (c.expectW == 0) {
      EXPECT_EQ(cam.targetTexture, nullptr);
      EXPECT_EQ(targets.created, made);
      continue;
    }
    ASSERT_NE(cam.targetTexture, nullptr);
    EXPECT_EQ(targets.created, ++made);
    EXPECT_EQ(cam.targetTexture->width, c.expectW);
    EXPECT_EQ(cam.targetTexture->height, c.expectH);
  }
  frame();
  EXPECT_EQ(targets.created, made);  // an unchanged rect makes nothing new
}

}  // namespace
