/*
 * Sets the node's world height on each update from a sine of the running clock around the stored
 * start height, so offsets never accumulate.
 */
#include "features/floating.h"

#include <cmath>

#include "platform/time/frame_time.h"
#include "platform/scene/node.h"
#include "platform/services.h"

namespace game {

void Floating::start() { restHeight_ = node().worldPosition().y; }

void Floating::update(float) {
  platform::Vec3 p = node().worldPosition();
  const auto time = static_cast<float>(services().time.now);
  p.y = restHeight_ + std::sin(time * speed) * floatStrength;
  node().setWorldPosition(p);
}

}  // namespace game
