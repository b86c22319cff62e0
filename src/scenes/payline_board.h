#pragma once

#include <vector>

#include "platform/math.h"

namespace platform {
class Node;
}

namespace game {

class SlotMachine;

// Where each payline's numbered markers stand, in canvas pixels from the reel window's centre
// (y up), by line (index 0 is line 1): on the frame at both sides of the window, beside the
// row where the line starts and the row where it ends. The three lines that share a row there
// stack from the one that runs highest to the one that runs lowest, so their ends never cross.
struct PaylineEnds {
  std::vector<platform::Vec2> left, right;
};
PaylineEnds paylineEnds();

// The markers themselves, over the reel frame under `mainGame`, kept lit by a PaylineMarkers
// that watches the line drawers under `drawers`.
void buildPaylineMarkers(platform::Node& mainGame, SlotMachine& m, platform::Node& drawers, const PaylineEnds& ends);

}  // namespace game
