#pragma once

#include "platform/scene/component.h"
#include "platform/math.h"

namespace game {

enum class CameraProjection { Perspective = 0, Orthographic = 1 };

// The orthographic size that shows on a screen of the given size what `size` shows on the
// 800 x 480 landscape design.
float fitOrthographicSize(float size, float screenWidth, float screenHeight);
// The vertical field of view, in degrees, for a camera of width-to-height `aspect`.
float fitFieldOfView(float fovDegrees, float aspect);

// Fits the camera on its node to the screen, once, when it wakes. Our cameras are
// orthographic; a perspective fit changes `fieldOfView` only.
class ResetAspect : public platform::Component {
 public:
  CameraProjection projection = CameraProjection::Orthographic;
  // The screen the picture is shown on; the letterboxed design area unless told.
  platform::Vec2 screenSize{1280, 720};
  // Read and written by the perspective fit.
  float fieldOfView = 60;

 protected:
  void awake() override;
};

}  // namespace game
