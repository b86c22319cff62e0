#pragma once

#include "platform/scene/component.h"

namespace game {

// A button target that opens the first machine.
class LoadButton : public platform::Component {
 public:
  void Sceneload();
};

}  // namespace game
