#pragma once

#include "platform/scene/component.h"
#include "platform/math.h"

namespace platform::ui {

// Marks the root of a UI tree. Its rect is the whole design area, whatever its node's
// transform; canvases draw after the world, in tree order.
class Canvas : public Component {
 public:
  static constexpr Vec2 kDesignSize{1280, 720};
  Vec2 designSize = kDesignSize;
};

}  // namespace platform::ui
