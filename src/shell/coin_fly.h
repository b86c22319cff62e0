#pragma once

#include "platform/scene/component.h"
#include "platform/math.h"
#include "platform/scene/prefab.h"
#include "platform/media/sound.h"

namespace platform {
class Node;
}

namespace game {

// A stream of coins from one marker to another while money is added: one coin every 0.05 s
// for `inTime` seconds, each flying for 0.5 to inTime / 2 seconds.
class CoinFly : public platform::Component {
 public:
  float inTime = 5;
  platform::PrefabRef objFly;
  platform::Node* startPos = nullptr;
  platform::Node* endPos = nullptr;
  platform::Vec3 scale{1, 1, 1};
  platform::ClipRef sound;
  // Spawn clock of the current run, shared by every chain of spawns.
  float counttime = 0;

  void RunAnim(float intime);
  // Both positions are ignored: the markers set in the scene are used.
  void UpdatePos(platform::Vec3 start, platform::Vec3 end);
  void SpawObj();
};

}  // namespace game
