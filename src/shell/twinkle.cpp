#include "shell/twinkle.h"

#include <cmath>
#include <numbers>

#include "platform/scene/node.h"
#include "platform/ui/sprite_renderer.h"

namespace game {

void Twinkle::start() {
  if (auto* sprite = node().get<platform::ui::SpriteRenderer>()) baseAlpha_ = sprite->color.a;
  t_ = phase * period;
  show();
}

void Twinkle::update(float dt) {
  t_ = std::fmod(t_ + dt, period);
  show();
}

void Twinkle::show() {
  // 0 at the low point, 1 at the height, easing in and out of both.
  const float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * t_ / period);
  const float s = 1 + grow * (2 * wave - 1);
  node().setLocalScale({s, s, 1});
  if (auto* sprite = node().get<platform::ui::SpriteRenderer>())
    sprite->color.a = baseAlpha_ * (low + (1 - low) * wave);
}

}  // namespace game
