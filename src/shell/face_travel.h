#pragma once

#include "platform/scene/component.h"
#include "platform/math.h"

namespace game {

// Turns a flier's picture to face the way it travels: the node (the picture, drawn facing
// right) is mirrored while its parent moves left. The turn takes a moment, as a character
// turning round does; the parent's own orientation is never touched.
class FaceTravel : public platform::Component {
 public:
  float turnSeconds = 0.18f;

 protected:
  void lateUpdate(float dt) override;

 private:
  platform::Vec3 last_{};
  bool seen_ = false;
  float facing_ = 1;  // +1 right, -1 left
  float width_ = 1;   // the unmirrored scale
};

}  // namespace game
