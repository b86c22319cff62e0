#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/prefab.h"
#include "platform/time/sequence.h"

namespace game {

// Launches `count` copies of `prefab` evenly over `duration` seconds from its node, the first
// at once. Each flies up on a ballistic arc, spinning, fades near its end and is destroyed
// when its flight is over (the jackpot's burst of coins).
class ObjectEmitter : public platform::Component {
 public:
  float duration = 10;
  int32_t count = 250;
  platform::PrefabRef prefab;
  // Launch speed in world units per second, and the spread either side of straight up.
  float speedMin = 7;
  float speedMax = 12;
  float spreadDegrees = 30;
  float gravity = 14;
  float flightTime = 1.8f;
  float spinDegrees = 540;  // the most an object turns per second

  // Starts a new burst; one still running is stopped (its objects fly on).
  void Play();
  void Stop();
  bool isPlaying() const { return run_.running(); }
  int32_t launched() const { return launched_; }

 private:
  platform::Sequence launching();
  void launchOne();

  platform::SequenceHandle run_;
  int32_t launched_ = 0;
};

}  // namespace game
