#pragma once

namespace platform {
class Node;
}

namespace game {

class SlotMachine;
struct MachineData;

// The wild show of a slot scene, over everything but the special offer: the characters of
// the machine's "fairy" section, each resting at the first point of its path, with the
// waypoint containers they fly. Hooks the show to the machine's animated wilds and to the end
// of the reward wheel and of the chest game, so it is built after their panels. A machine
// without the section gets no show.
void buildFairyShow(platform::Node& canvas, SlotMachine& m, const MachineData& data);

}  // namespace game
