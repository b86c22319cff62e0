#pragma once

#include "platform/scene/component.h"
#include "platform/math.h"

namespace platform::ui {

// Clips the world sprites and lines of its subtree to a rectangle centred on its node, sized
// in the node's units: the reel window shows three rows of strips that are seven tall.
class WorldClip : public Component {
 public:
  Vec2 size{1, 1};
};

}  // namespace platform::ui
