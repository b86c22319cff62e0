#pragma once

#include "platform/scene/component.h"
#include "platform/math.h"
#include "platform/media/render_target.h"

namespace platform {
class Scene;
}

namespace platform::ui {

// How world units map to canvas pixels: the camera's centre goes to the canvas centre and
// its visible height (twice the orthographic size) fills the canvas height. World y is up.
struct CameraView {
  Vec2 centre{0, 0};
  float orthographicSize = 5;
  Vec2 canvasSize{1280, 720};

  float pixelsPerUnit() const { return canvasSize.y / (2 * orthographicSize); }
  Vec2 worldToCanvas(Vec3 world) const;
  Vec3 canvasToWorld(Vec2 canvas) const;
};

// An orthographic camera at its node's world position. The scene draws through the first
// live camera in tree order; without one, through a default view centred on the origin.
class Camera : public Component {
 public:
  // Half the visible height in world units: 5 shows 10 units, as on the 800 x 480 design.
  float orthographicSize = 5;
  // Where the camera draws; null is the screen.
  RenderTargetRef targetTexture;

  CameraView view() const;
  Vec2 worldToCanvas(Vec3 world) const { return view().worldToCanvas(world); }
  Vec3 canvasToWorld(Vec2 canvas) const { return view().canvasToWorld(canvas); }

  static Camera* find(Scene& scene);
  // The view of find(scene), or the default view.
  static CameraView viewOf(Scene& scene);
};

}  // namespace platform::ui
