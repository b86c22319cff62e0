/*
 * Scales a camera's view once, on waking, so that the design's width fills the screen: an
 * orthographic size of 5 becomes 4.6875 at 1280 x 720.
 */
#include "shell/reset_aspect.h"

#include <cmath>

#include "platform/scene/node.h"
#include "platform/ui/camera.h"

namespace game {

float fitOrthographicSize(float size, float screenWidth, float screenHeight) {
  // Single precision in this order: 5 becomes 4.9999995 on the 800 x 480 design itself.
  return (size + size) * 800.0f / 480.0f * screenHeight / screenWidth * 0.5f;
}

float fitFieldOfView(float fovDegrees, float aspect) {
  return 2.0f * std::atan(std::tan(fovDegrees * 0.017453292f * 0.5f) / (aspect / 1.4f)) *
         57.29578f;
}

void ResetAspect::awake() {
  auto* camera = node().get<platform::ui::Camera>();
  // A zero width or height would divide by zero in one fit or the other, so nothing changes then.
  if (!camera || screenSize.x <= 0 || screenSize.y <= 0) return;
  if (projection == CameraProjection::Orthographic)
    camera->orthographicSize = fitOrthographicSize(camera->orthographicSize, screenSize.x, screenSize.y);
  else
    fieldOfView = fitFieldOfView(fieldOfView, screenSize.x / screenSize.y);
}

}  // namespace game
