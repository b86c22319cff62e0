#pragma once

#include "platform/math.h"

namespace platform {
class Node;
class Scene;
}  // namespace platform

namespace game {

class SlotMachine;

// The visual effects of a slot scene: the jackpot's coin burst over the reels, the win text
// over them, the coins that fly to the balance, and the frame sequences of highlighted cells.
// Hooks them to the machine's seams. `reelWindowCentre` is in world units; `windowCentreY` is
// the reel window's centre on the canvas, in pixels up from the bottom.
void buildEffectsLayer(platform::Scene& scene, platform::Node& canvas, SlotMachine& m,
                       platform::Vec3 reelWindowCentre, float reelWindowHeight, float windowCentreY);

}  // namespace game
