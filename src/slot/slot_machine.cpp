// The machine's own lifecycle: what it reads when it is created and how the scene starts.
#include "slot/slot_machine.h"

#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/media/sound.h"
#include "platform/ui/button.h"
#include "slot/pay_table.h"
#include "slot/tile.h"

namespace game {

SlotMachine* SlotMachine::Instance = nullptr;

SlotMachine::SlotMachine() = default;

SlotMachine::~SlotMachine() {
  if (Instance == this) Instance = nullptr;
}

void SlotMachine::awake() {
  Instance = this;
  auto& settings = services().settings;
  money = platform::parseStoredBalance(settings.getString("mm", kStartingBalance));
  totalSpin = settings.getInt("totalSpin", 0);
}

void SlotMachine::start() {
  startSequence(SendJackpot(0, false));
  FindSpecialIndices();
  totalFreeSpins = 0;
  lanes = PayData::lineCount;
  InitLabels();
  InitArena();
  platform::fireTrigger(mainGame, "Show");
  if (levelUpdate) levelUpdate(0);
  if (butRisk)
    if (auto* b = butRisk->get<platform::ui::Button>()) b->onClick.add([this] { OpenRisk(); });
  UpdateBackground();
  if (fxImage) fxImage->setActive(false);
  if (butSpin) butSpin->setActive(!isAuto);
  if (butAutoSpin) butAutoSpin->setActive(isAuto);
}

void SlotMachine::lateUpdate(float) {
  // After every update of the frame, so that whatever changed the state this frame counts.
  platform::ui::setInteractable(butSpin, isInput && !isAuto && !SpinRefusal());
  platform::ui::setInteractable(butRisk, !RiskRefusal());
  platform::ui::setInteractable(butRank, !SpinRefusal());
}

void SlotMachine::onDestroy() {
  // Leaving mid-gamble keeps what the gamble stands on; the machine can still pay it here.
  if (inRisk && leaveRisk) leaveRisk();
  handOverClaims();
  moneyTween_.kill(false);
  bigWinTween_.kill(false);
  // The scene is going: nobody may reach this machine through Instance any more, even
  // before its memory is freed.
  if (Instance == this) Instance = nullptr;
}

void SlotMachine::playClip(const platform::ClipRef& clip) {
  if (clip) services().sound.playOneShot(clip, 1.0f);
}

}  // namespace game
