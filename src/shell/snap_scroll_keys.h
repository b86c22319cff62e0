#pragma once

#include "platform/scene/component.h"

namespace game {

class SnapScroll;

// Moves a snapping list one item per arrow key: Left and Right for a horizontal list, Up and
// Down for a vertical one, towards the previous and the next item.
class SnapScrollKeys : public platform::Component {
 public:
  SnapScroll* list = nullptr;

 protected:
  void update(float dt) override;
};

}  // namespace game
