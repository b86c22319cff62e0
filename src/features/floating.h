#pragma once

#include "platform/scene/component.h"

namespace game {

// Bobs its node up and down around the height it had when it first started. The height is
// not taken again when the node is moved, so a new resting place should keep that height.
class Floating : public platform::Component {
 public:
  float floatStrength = 1;  // amplitude, in the node's world units
  float speed = 1;          // radians per second

 protected:
  void start() override;
  void update(float dt) override;

 private:
  float restHeight_ = 0;
};

}  // namespace game
