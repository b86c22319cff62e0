// The risk button: when the double-up table may open, and opening it over the machine.
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

bool shown(const platform::Node* n) {
  const auto* a = n ? n->get<platform::Animator>() : nullptr;
  return a && a->currentState() == "Shown";
}

platform::Node* wildPanel(const PayTable* table) {
  if (!table) return nullptr;
  for (const SettingBonus& b : table->settingBonus)
    if (b.tyleStyle == TyleStyle::Wild && b.bonusObj) return b.bonusObj;
  return nullptr;
}

}  // namespace

const char* SlotMachine::RiskRefusal() const {
  // Whatever holds the spin holds the table too: a spin in flight, a bonus pending or open,
  // the offer, the table itself.
  if (const char* why = SpinRefusal()) return why;
  if (!wildPanel(payTable)) return "the machine has no card table";
  // A loss would not come off a free-spin series total that a collect adds to.
  if (totalFreeSpins > 0) return "free spins remain";
  if (bigWinHandle_.running() || bigWinTween_.isActive() || shown(bigWinAnim ? &bigWinAnim->node() : nullptr))
    return "the big win is being shown";
  // The jackpot's title celebrates like the big win's; while it plays the table is not
  // offered, nor held ready, beside its forty frames.
  if (fxImage && fxImage->activeInHierarchy()) return "the jackpot is being shown";
  // The booster's badge (its panel's child 0, as the Other step places it) is on show.
  for (const SettingBonus& b : payTable->settingBonus)
    if (b.tyleStyle == TyleStyle::Other && b.bonusObj && shown(b.bonusObj->child(0)))
      return "the booster badge is on show";
  return nullptr;
}

void SlotMachine::OpenRisk() {
  if (RiskRefusal()) return;
  platform::Node* panel = wildPanel(payTable);
  platform::fireTrigger(mainGame, "Hide");
  platform::fireTrigger(panel, "Show");
  autoSpinHandle.stop();
  if (riskBackground) riskBackground->setActive(true);
  inRisk = true;
  if (openRisk) openRisk();
}

}  // namespace game
