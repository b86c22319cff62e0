/*
 * Launches copies of a prefab over time. Play ends any earlier run and starts the launching
 * sequence, which wakes every frame and calls launchOne for each object due. From then on an
 * object's own tweens move, fade and destroy it, so Stop only prevents further launches.
 */
#include "shell/object_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/services.h"

namespace game {

void ObjectEmitter::Play() {
  Stop();
  launched_ = 0;
  if (count <= 0 || !prefab) return;
  run_ = startSequence(launching());
}

void ObjectEmitter::Stop() { run_.stop(); }

platform::Sequence ObjectEmitter::launching() {
  const double start = scene().time().now;
  // Fixed for the whole run, so changing count midway does not affect it.
  const int32_t total = count;
  const double span = std::max(0.0f, duration);
  while (true) {
    // Object k leaves at k * span / total; every frame launches those that are due.
    const double elapsed = scene().time().now - start;
    // With 250 objects over 10 s, 0.1 s gives floor(2.5) + 1 = 3 due: those of 0, 0.04 and 0.08 s.
    // The tiny addition keeps rounding from delaying an object due exactly now.
    const int32_t due =
        span <= 0 ? total
                  : std::min<int32_t>(total, static_cast<int32_t>(std::floor(elapsed * total / span + 1e-9)) + 1);
    while (launched_ < due) launchOne();
    if (launched_ >= total) co_return;
    co_await platform::nextFrame();
  }
}

void ObjectEmitter::launchOne() {
  ++launched_;
  auto& random = services().cosmeticRandom;
  platform::Node& obj = node().instantiate(prefab);
  const platform::Vec3 p0 = obj.localPosition();
  const float angle = random.range(-spreadDegrees, spreadDegrees) * std::numbers::pi_v<float> / 180;
  const float speed = random.range(speedMin, speedMax);
  // The angle is measured from straight up, so sine gives the sideways part.
  const platform::Vec3 v{speed * std::sin(angle), speed * std::cos(angle), 0};
  const float g = gravity;
  const float life = flightTime;
  platform::Node* o = &obj;
  scene()
      .tweens()
      .value<float>(0, life, life,
                    [o, p0, v, g, life](float t) {
                      o->setLocalPosition({p0.x + v.x * t, p0.y + v.y * t - 0.5f * g * t * t, p0.z});
                      // Fades over the last fifth of the flight.
                      o->setOpacity(std::clamp((life - t) / (0.2f * life), 0.0f, 1.0f));
                    })
      .ease(platform::Ease::Linear)
      .bindTo(obj)
      .onComplete([o] { o->destroy(); });
  // A rate times the flight time: 540 degrees per second over 1.8 s is at most 972 either way.
  const float turn = random.range(-spinDegrees, spinDegrees) * life;
  scene().tweens().rotate(obj, {0, 0, turn}, life, platform::RotateMode::FullAngle).ease(platform::Ease::Linear);
}

}  // namespace game
