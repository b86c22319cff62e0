#pragma once

#include "platform/scene/component.h"
#include "platform/math.h"
#include "platform/media/render_target.h"

namespace platform::ui {
class Camera;
}

namespace game {

// Draws `cam` at reduced resolution into the UI image on the same node: a render target of
// the image's size times `scale`, stretched back to the rect for a pixelated look. Follows
// changes of the rect's size.
class Pixelation : public platform::Component {
 public:
  platform::ui::Camera* cam = nullptr;
  float scale = 1;
  // Where targets come from; none makes no target.
  platform::RenderTargets* renderTargets = nullptr;

  // Releases the camera's target and makes one for the current rect.
  void rebuild();

 protected:
  void start() override;
  void lateUpdate(float dt) override;

 private:
  platform::Vec2 builtFor_{-1, -1};
};

}  // namespace game
