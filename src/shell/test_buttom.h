#pragma once

#include "platform/scene/component.h"

namespace game {

// A button target kept from the design under its original name; it opens the first machine.
class TestButtom : public platform::Component {
 public:
  void IveBeenClicked();
};

}  // namespace game
