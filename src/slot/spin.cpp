// The spin cycle: gates of a press, the five overlapping reel rolls, auto play and
// hold-to-auto, and the timed-step utilities the whole machine uses.
#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace game {

namespace {
// The stake's tenth as the single-precision 0.1 gives it: 900000000 contributes 90000001.
constexpr double kJackpotShare = static_cast<double>(0.1f);
}  // namespace

void SlotMachine::DoSpin() {
  if (!isAuto) Spin();
}

const char* SlotMachine::SpinRefusal() const {
  if (lineList.empty()) return "the reels are not built yet";
  if (spinInFlight) return "a spin is in flight";
  if (inBonus || featureOpen) return "a feature has taken over the machine";
  if (inRisk) return "the double-up game is open";
  if (offerOpen) return "the special offer waits for an answer";
  if (rankOpen) return "the leaderboard covers the machine";
  if (choosingMystery) return "the series' mystery symbol is being chosen";
  return nullptr;
}

void SlotMachine::OnSpinPress(bool isDown) {
  if (isDown) {
    waitHolder = startSequence(waitHolderSequence());
  } else {
    waitHolder.stop();
  }
}

platform::Sequence SlotMachine::waitHolderSequence() {
  co_await platform::wait(2.0);
  if (butSpin && butSpin->activeSelf()) {
    butSpin->setActive(false);
    if (butAutoSpin) butAutoSpin->setActive(true);
    ToggleAuto();
    if (clickSound) clickSound->play();
  }
}

void SlotMachine::ToggleAuto() {
  isAuto = !isAuto;
  if (isAuto) {
    if (isInput) Spin();
  } else {
    // With free spins left the pending restart stays: the series plays on.
    if (totalFreeSpins <= 0) autoSpinHandle.stop();
    if (butSpin) butSpin->setActive(true);
    if (butAutoSpin) butAutoSpin->setActive(false);
  }
}

void SlotMachine::Spin() {
  if (!isInput || SpinRefusal()) return;
  scatterChoiseHandle.stop();
  showChoiseHandle.stop();
  if (money < totalBet) {
    AutoBet();
    if (money < totalBet) AutoLine();
    if (money < totalBet) return;
  }
  if (lanes == 0 || money == 0) return;
  // This spin takes the place of any restart still pending, so play never runs two.
  autoSpinHandle.stop();
  inputHandle.stop();
  EndBigWin();
  spinInFlight = true;
  ++spinsStarted;
  for (platform::Node* n : disableWhenSpin) platform::ui::setInteractable(n, false);
  ClearChoice();
  RandomStateResult();
  DoRoll();
  const auto amount = static_cast<int32_t>(std::trunc(totalBet * kJackpotShare));
  startSequence(SendJackpot(amount, false));
  if (levelUpdate) levelUpdate(timeCounter > 0 ? static_cast<double>(amount) * 2 : amount);
  if (spinSound) {
    spinSound->setLoop(true);
    spinSound->play();
  }
  if (totalSpin != -1) {
    ++totalSpin;
    services().settings.setInt("totalSpin", totalSpin);
    // A failed save is retried with the next change and reported by the store.
    (void)services().settings.save();
  }
}

void SlotMachine::AutoSpin() {
  autoSpinHandle.stop();
  autoSpinHandle = DelayAction(1.0f, [this] {
    if (inRisk) return;
    if (!isAuto && totalFreeSpins <= 0) return;
    if (offerOpen || rankOpen) {
      restartHeld = true;
      return;
    }
    // The card settles on the series' symbol within seconds; the series waits for it.
    if (choosingMystery) {
      AutoSpin();
      return;
    }
    // A refused restart leaves the press gate as it was: forcing it open under a spin in
    // flight would light the button while the reels roll.
    if (SpinRefusal()) return;
    isInput = true;
    Spin();
  });
}

void SlotMachine::ClearChoice() {
  ClearHighlight(false);
  for (Line* line : lineList)
    for (Tile* t : line->items) t->UnSetChoice();
}

void SlotMachine::DoRoll() {
  wasHearWild = false;
  wassc = {};
  for (platform::Node* fx : objsc) fx->setActive(false);
  for (int32_t c = 0; c < totalLine; ++c) {
    platform::Node* reel = lines[static_cast<size_t>(c)];
    RepeatAction(
        0.05f, 8 + 5 * c, [reel] { reel->send("RollCells", true); },
        [this] {
          if (stopSound) stopSound->play();
        },
        [reel] { reel->send("RollCells", false); }, c);
  }
  isInput = false;
}

platform::SequenceHandle SlotMachine::DelayAction(float dTime, std::function<void()> action) {
  return delay(dTime, std::move(action));
}

void SlotMachine::RepeatAction(float dTime, int32_t count, std::function<void()> callback1,
                               std::function<void()> callback2, std::function<void()> callback3,
                               int32_t col) {
  startSequence(repeatTick(dTime, count, std::move(callback1), std::move(callback2),
                           std::move(callback3), col));
}

platform::Sequence SlotMachine::repeatTick(float dTime, int32_t count,
                                           std::function<void()> callback1,
                                           std::function<void()> callback2,
                                           std::function<void()> callback3, int32_t col) {
  // A tick: extend on an anticipation request, act, count down, sound the stop before the
  // last tick, then wait for the next one.
  for (;;) {
    if (col >= 0 && count >= 2 && wassc[static_cast<size_t>(col)]) {
      count += 7 * col;
      wassc[static_cast<size_t>(col)] = false;
    }
    if (col >= 0) rollStepsLeft[static_cast<size_t>(col)] = count;
    if (count >= 2) {
      callback1();
    } else {
      callback3();
    }
    --count;
    if (col >= 0) rollStepsLeft[static_cast<size_t>(col)] = 0;
    if (count <= 0) co_return;
    if (count == 1) callback2();
    co_await platform::wait(dTime);
  }
}

}  // namespace game
