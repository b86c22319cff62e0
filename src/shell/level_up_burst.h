#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/media/sound.h"

namespace platform {
class Node;
}

namespace game {

// The level-up celebration on a short-lived copy of its template: a "LEVEL UP" plate pops in
// below the level well, stars burst out from the level badge's rim, the badge bounces with
// its new number and the jingle plays. Nothing lands on the numbers it celebrates.
class LevelUpBurst : public platform::Component {
 public:
  platform::Node* plate = nullptr;
  // Placed on the badge's centre; each flies out from the rim, evenly around in their order.
  std::vector<platform::Node*> stars;
  float starStart = 26;  // px from the centre: the badge's rim
  float starReach = 40;  // px further out
  platform::Node* badge = nullptr;  // the level badge; not part of the copy
  platform::ClipRef sound;
  float plateHold = 2.2f;  // seconds shown before it fades, inside the copy's 3 s

 protected:
  void start() override;
};

}  // namespace game
