#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/math.h"
#include "platform/scene/prefab.h"

namespace platform {
class Node;
}

namespace game {

// Leaves twinkling dust behind its node while the node travels: each grain drifts down,
// shrinks and fades, then goes. A node at rest leaves nothing, and a jump (back to a resting
// place) is not travel. Grains are scattered by a fixed pattern rather than the game's
// random draws, so a trail never changes what the machine draws next.
class FlightTrail : public platform::Component {
 public:
  platform::Node* layer = nullptr;  // where the grains go; the trail's parent when unset
  platform::PrefabRef grain;
  float interval = 0.05f;  // seconds between grains while travelling
  float life = 0.9f;       // seconds a grain lasts
  float spread = 28;       // how far from the centre a grain may start
  float fall = 46;         // how far a grain drifts down over its life
  // Colours the grains take in turn.
  platform::Color tints[3] = {{1, 0.85f, 0.4f, 1}, {1, 0.55f, 0.85f, 1}, {0.6f, 0.95f, 1, 1}};

 protected:
  void lateUpdate(float dt) override;

 private:
  void drop(platform::Vec3 at);

  platform::Vec3 last_{};
  bool seen_ = false;
  float sinceGrain_ = 0;
  uint32_t grains_ = 0;
};

}  // namespace game
