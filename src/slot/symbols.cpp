/*
 * Keeps the machine's special symbol indices in step with its pay table, which must be set before
 * either method runs.
 */
#include "slot/outcome_core.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

void SlotMachine::FindSpecialIndices() {
  const SymbolRules rules = SymbolRules::of(payTable->settingPays);
  totalSymbols = rules.totalSymbols();
  // A style the list lacks leaves the machine's index as it was.
  if (rules.scatterIndex >= 0) scatterIndex = rules.scatterIndex;
  if (rules.wildIndex >= 0) wildIndex = rules.wildIndex;
  if (rules.bonusIndex >= 0) bonusIndex = rules.bonusIndex;
  if (rules.otherIndex >= 0) otherIndex = rules.otherIndex;
}

SymbolRules SlotMachine::symbolRules() const {
  SymbolRules rules = SymbolRules::of(payTable->settingPays);
  // The stored indices replace the collected ones, so an index kept for a style the list lacks
  // still reaches the rules.
  rules.scatterIndex = scatterIndex;
  rules.wildIndex = wildIndex;
  rules.bonusIndex = bonusIndex;
  rules.otherIndex = otherIndex;
  return rules;
}

}  // namespace game
