#include "platform/animator.h"
#include "platform/node.h"
#include "platform/ui/label.h"
#include "slot/slot_machine.h"

namespace game {

void SlotMachine::SetFreeSpins(int32_t val) {
  if (freeSpinsLabel) freeSpinsLabel->setText(std::to_string(val));
}

void SlotMachine::DisplayFreeSpins(bool isON) {
  if (!freeSpinsObject) return;
  auto* panel = freeSpinsObject->get<platform::Animator>();
  if (isON) {
    if (panel) panel->setTrigger("Open");
    return;
  }
  indexRandom = -1;
  if (cardRandom) platform::fireTrigger(cardRandom->child(1), "Close");
  if (panel) panel->setTrigger("Close");
}

}  // namespace game
