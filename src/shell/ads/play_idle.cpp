/*
 * Reads the current machine's state afresh at each call; without a machine instance the answer is
 * yes.
 */
#include "shell/ads/play_idle.h"

#include "slot/slot_machine.h"

namespace game {

bool playIsIdle() {
  const SlotMachine* m = SlotMachine::Instance;
  if (!m) return true;
  return m->isInput && !m->spinInFlight && !m->isAuto && m->totalFreeSpins == 0 &&
         !m->featureOpen && !m->inBonus && !m->inRisk && !m->offerOpen;
}

}  // namespace game
