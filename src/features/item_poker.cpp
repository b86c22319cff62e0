#include "features/item_poker.h"

#include <cmath>
#include <numbers>

#include "platform/scene/node.h"
#include "platform/ui/ui_image.h"

namespace game {

void ItemPoker::UpdateData(platform::PictureRef sp) {
  if (image) image->setPicture(std::move(sp));
}

void ItemPoker::lateUpdate(float) {
  if (!image) return;
  // After the frame's tweens, so the width follows this frame's angle.
  const float turn = node().localEuler().y * std::numbers::pi_v<float> / 180.0f;
  platform::Node& face = image->node();
  platform::Vec3 s = face.localScale();
  s.x = std::abs(std::cos(turn));
  face.setLocalScale(s);
}

}  // namespace game
