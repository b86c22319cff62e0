#include "shell/face_travel.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"

namespace game {

namespace {
// Sideways steps smaller than this (per frame) keep the way it faces: a climb or a dive.
constexpr float kMinStep = 0.6f;
// Larger ones are a jump back to rest, not travel.
constexpr float kMaxStep = 200;
}  // namespace

void FaceTravel::lateUpdate(float dt) {
  platform::Node* mover = node().parent();
  if (!mover) return;
  const platform::Vec3 at = mover->worldPosition();
  platform::Vec3 s = node().localScale();
  if (!seen_) width_ = std::max(std::abs(s.x), 1e-3f);  // the scale the scene gave it
  const float dx = seen_ ? at.x - last_.x : 0;
  last_ = at;
  seen_ = true;
  if (std::abs(dx) >= kMinStep && std::abs(dx) <= kMaxStep) facing_ = dx > 0 ? 1.0f : -1.0f;
  const float rate = 2 * width_ / std::max(turnSeconds, 1e-3f);
  const float target = facing_ * width_;
  s.x = s.x < target ? std::min(target, s.x + rate * dt) : std::max(target, s.x - rate * dt);
  node().setLocalScale(s);
}

}  // namespace game
