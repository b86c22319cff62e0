// The free-spin counter and its panel; the end of a series forgets its mystery symbol.
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/ui/label.h"
#include "slot/slot_machine.h"

namespace game {

void SlotMachine::SetFreeSpins(int32_t val) {
  if (freeSpinsLabel) freeSpinsLabel->setText(std::to_string(val));
}

void SlotMachine::DisplayFreeSpins(bool isON) {
  if (!freeSpinsObject) return;
  if (isON) {
    platform::fireTrigger(freeSpinsObject, "Open");
    return;
  }
  // The series is over: its mystery symbol goes with the card that showed it.
  indexRandom = -1;
  if (cardRandom) platform::fireTrigger(cardRandom->child(1), "Close");
  platform::fireTrigger(freeSpinsObject, "Close");
}

}  // namespace game
