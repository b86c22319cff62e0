#pragma once

namespace platform {
class Node;
}

namespace game {

class SlotMachine;
struct MachineData;

// The level well at the left of the top bar: a star badge with the level number
// ("LevelLabel"), a bar with "current/needed" ("LevelProgressLabel"), the experience keeper
// fed by the machine's level seam, and its level-up effect, which plays over `mainGame`.
void buildLevelBar(platform::Node& topBar, platform::Node& mainGame, SlotMachine& m, const MachineData& data);

}  // namespace game
