#pragma once

namespace platform {
class Node;
}

namespace game {

class PayTable;
class SlotMachine;
struct MachineData;

// The reward wheel panel of a slot scene, hidden until three bonus symbols open it: the panel
// becomes the bonus feature's panel in `table` and the machine's way to open the wheel. A
// machine whose bonus game is not the wheel gets no panel.
void buildWheelPanel(platform::Node& canvas, SlotMachine& m, PayTable& table, const MachineData& data);

}  // namespace game
