#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

void SlotMachine::FindSpecialIndices() {
  const auto& pays = payTable->settingPays;
  totalSymbols = static_cast<int32_t>(pays.size());
  // The last entry of each special style wins.
  for (size_t i = 0; i < pays.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    switch (pays[i].tyleStyle) {
      case TyleStyle::Scatter: scatterIndex = index; break;
      case TyleStyle::Wild: wildIndex = index; break;
      case TyleStyle::Bonus: bonusIndex = index; break;
      case TyleStyle::Other: otherIndex = index; break;
      case TyleStyle::Normal: break;
    }
  }
}

}  // namespace game
