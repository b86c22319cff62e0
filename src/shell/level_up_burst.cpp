#include "shell/level_up_burst.h"

#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/time/tween.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265f;
}

void LevelUpBurst::start() {
  platform::TweenManager& tweens = scene().tweens();

  if (plate) {
    // Drops a little and overshoots its size once, then fades before the copy goes.
    const platform::Vec3 rest = plate->localPosition();
    plate->setLocalPosition(rest + platform::Vec3{0, 24, 0});
    plate->setLocalScale({0.4f, 0.4f, 1});
    plate->setOpacity(0);
    tweens.move(*plate, rest, 0.25f);
    tweens.fade(*plate, 1, 0.15f);
    platform::Node* p = plate;
    tweens.scale(*plate, {1.08f, 1.08f, 1}, 0.2f).onComplete([&tweens, p] { tweens.scale(*p, {1, 1, 1}, 0.12f); });
    tweens.fade(*plate, 0, 0.5f).delay(plateHold);
  }

  // Fixed directions, not random draws: the celebration must not shift the game's random
  // sequence, which scripted play and tests rely on.
  const auto n = static_cast<float>(stars.size());
  for (size_t k = 0; k < stars.size(); ++k) {
    platform::Node* star = stars[k];
    const float a = 2 * kPi * (static_cast<float>(k) + 0.25f) / n;
    const float reach = starReach * (k % 2 == 0 ? 1.0f : 0.65f);
    const platform::Vec3 centre = star->localPosition();
    const platform::Vec3 dir{std::cos(a), std::sin(a), 0};
    star->setLocalPosition(centre + dir * starStart);
    star->setLocalScale({0.3f, 0.3f, 1});
    tweens.move(*star, centre + dir * (starStart + reach), 0.8f);
    tweens.scale(*star, {1, 1, 1}, 0.35f);
    tweens.rotate(*star, {0, 0, k % 2 == 0 ? 180.0f : -180.0f}, 1.1f, platform::RotateMode::FullAngle);
    tweens.fade(*star, 0, 0.45f).delay(0.65f);
  }

  if (badge) {
    tweens.killTweensOf(badge);
    badge->setLocalScale({1, 1, 1});
    platform::Node* b = badge;
    tweens.scale(*badge, {1.3f, 1.3f, 1}, 0.15f).onComplete([&tweens, b] { tweens.scale(*b, {1, 1, 1}, 0.3f); });
  }

  if (sound) services().sound.playOneShot(sound, 1.0f);
}

}  // namespace game
