#pragma once

#include "platform/scene/component.h"

namespace game {

// A steady pulse of its node's size and of the strength of its sprite, for the small effects
// that play inside a highlighted cell. Deterministic: two cells with the same effect pulse in
// step, and the pulse draws nothing from the random engine.
class Twinkle : public platform::Component {
 public:
  float period = 1.2f;   // seconds of one pulse
  float phase = 0;       // where in the pulse it starts, 0 to 1
  float grow = 0.08f;    // the size swings by this fraction either way
  float low = 0.35f;     // the sprite's alpha at the pulse's low point; 1 at its height

 protected:
  void start() override;
  void update(float dt) override;

 private:
  void show();
  float t_ = 0;
  float baseAlpha_ = 1;
};

}  // namespace game
