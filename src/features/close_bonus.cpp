// The common way out of every feature panel back to the machine.
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

void SlotMachine::CloseBonus(TyleStyle style) {
  if (style == TyleStyle::Bonus) featureOpen = false;
  for (auto& b : payTable->settingBonus) {
    if (b.tyleStyle != style || !b.bonusObj) continue;
    platform::fireTrigger(b.bonusObj, "Hide");
    platform::fireTrigger(mainGame, "Show");
    break;
  }
  AutoSpin();
  if (style == TyleStyle::Wild) {
    if (riskBackground) riskBackground->setActive(false);
    inRisk = false;
  }
}

}  // namespace game
