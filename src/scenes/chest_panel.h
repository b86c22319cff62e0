#pragma once

namespace platform {
class Node;
}

namespace game {

class PayTable;
class SlotMachine;
struct MachineData;

// The chests of the panel: a game ends on an empty one or when all of them have paid.
constexpr int kChestCount = 5;

// The chest game's panel of a slot scene ("ChestPanel", chests "Chest0" to "Chest4"), hidden
// until three bonus symbols open it: on a machine whose bonus game is the chest game it
// becomes the bonus feature's panel in `table` and what the machine opens for the bonus.
void buildChestPanel(platform::Node& canvas, SlotMachine& m, PayTable& table, const MachineData& data);

}  // namespace game
