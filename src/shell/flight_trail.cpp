#include "shell/flight_trail.h"

#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/tween.h"
#include "platform/ui/ui_image.h"

namespace game {

namespace {
// Less than this per frame is standing still; more is a jump, not a flight.
constexpr float kMinStep = 0.5f;
constexpr float kMaxStep = 200;
constexpr float kGoldenAngle = 2.39996323f;
}  // namespace

void FlightTrail::lateUpdate(float dt) {
  const platform::Vec3 at = node().worldPosition();
  const float step = seen_ ? (at - last_).length() : 0;
  last_ = at;
  seen_ = true;
  if (step < kMinStep || step > kMaxStep || !grain) {
    sinceGrain_ = interval;  // the first grain of a flight comes at once
    return;
  }
  sinceGrain_ += dt;
  if (sinceGrain_ < interval) return;
  sinceGrain_ = 0;
  drop(at);
}

void FlightTrail::drop(platform::Vec3 at) {
  platform::Node* into = layer ? layer : node().parent();
  if (!into) return;
  const uint32_t k = grains_++;
  // A sunflower spiral: successive grains land far apart and never in a visible pattern.
  const float angle = static_cast<float>(k) * kGoldenAngle;
  const float radius = spread * std::sqrt(std::fmod(static_cast<float>(k) * 0.618034f, 1.0f));
  const platform::Vec3 from{at.x + radius * std::cos(angle), at.y + radius * std::sin(angle), at.z};
  platform::Node& g = into->instantiate(grain);
  g.setWorldPosition(from);
  if (auto* image = g.get<platform::ui::UiImage>()) image->color = tints[k % 3];
  const float size = 0.7f + 0.5f * std::fmod(static_cast<float>(k) * 0.381966f, 1.0f);
  g.setLocalScale({size, size, 1});
  auto& tweens = scene().tweens();
  tweens.moveWorld(g, {from.x, from.y - fall, from.z}, life).ease(platform::Ease::Linear);
  tweens.scale(g, {0.2f, 0.2f, 1}, life).ease(platform::Ease::InSine);
  tweens.fade(g, 0, life).ease(platform::Ease::InSine);
  g.destroy(life);
}

}  // namespace game
