#pragma once

namespace platform {
class Node;
}

namespace game {

class SlotMachine;
struct MachineData;

// The ranking panel of a slot scene ("RankPanel"), hidden until the top bar's ranking button
// opens it: the scrolling leaderboard, the player's own row with the name editor, the
// built-in avatar buttons, the upload button and the pick panel that stands in for a phone's
// gallery. It becomes the machine's `ranking` and carries the scene's RankingController.
void buildRankingPanel(platform::Node& canvas, SlotMachine& m, const MachineData& data);

}  // namespace game
