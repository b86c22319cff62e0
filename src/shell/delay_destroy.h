#pragma once

#include "platform/scene/component.h"

namespace game {

// Removes its node `delayTime` seconds after it starts.
class DelayDestroy : public platform::Component {
 public:
  float delayTime = 2;

 protected:
  void start() override;
};

}  // namespace game
