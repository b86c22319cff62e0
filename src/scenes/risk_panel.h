#pragma once

namespace platform {
class Node;
}

namespace game {

class PayTable;
class SlotMachine;
struct MachineData;

// The double-up card table of a slot scene ("RiskPanel"), hidden until the risk button opens
// it: the deck, the dealing place, the history row of five, the amount at stake
// ("RiskAmountLabel"), the six guesses and the collect button. It becomes the panel of the
// machine's Wild feature in `table`; the felt takes the colour of the machine's "riskTable".
void buildRiskPanel(platform::Node& canvas, SlotMachine& m, PayTable& table, const MachineData& data);

}  // namespace game
