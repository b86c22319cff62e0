/*
 * Points a camera at a texture sized to the node's UI space times scale, and shows that texture as
 * the node's picture. lateUpdate rebuilds it when the space changes size.
 */
#include "shell/pixelation.h"

#include <cmath>

#include "platform/scene/node.h"
#include "platform/ui/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace game {

namespace {
// Halves go to the even integer (the default rounding mode).
float roundEven(float v) { return std::nearbyint(v); }
}  // namespace

void Pixelation::start() { rebuild(); }

void Pixelation::lateUpdate(float) {
  const platform::Vec2 size = platform::ui::spaceOf(node()).size();
  if (size.x != builtFor_.x || size.y != builtFor_.y) rebuild();
}

void Pixelation::rebuild() {
  const platform::Vec2 size = platform::ui::spaceOf(node()).size();
  // Recorded before the early returns, so a rebuild that stops there is not repeated every frame.
  builtFor_ = size;
  if (!cam || !renderTargets) return;
  if (cam->targetTexture) {
    renderTargets->release(cam->targetTexture);
    cam->targetTexture = nullptr;
  }
  if (roundEven(size.x) < 1 || roundEven(size.y) < 1) return;
  // At a scale of 0.5, a width of 101 gives 50.5, which rounds to 50.
  const int w = static_cast<int>(roundEven(size.x * scale));
  const int h = static_cast<int>(roundEven(size.y * scale));
  cam->targetTexture = renderTargets->create(w, h, 24);
  if (auto* image = node().get<platform::ui::UiImage>()) image->setPicture(cam->targetTexture->picture);
}

}  // namespace game
