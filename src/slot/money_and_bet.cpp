// The balance with its display and persistence, and the line and bet controls.
#include <cmath>

#include "platform/ui/number_text.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/label.h"
#include "slot/slot_machine.h"

namespace game {

namespace {
void show(platform::ui::Label* label, const std::string& text) {
  if (label) label->setText(text);
}
}  // namespace

void SlotMachine::PlusLine() {
  if (totalFreeSpins > 0) return;
  lanes = lanes < PayData::lineCount ? lanes + 1 : 1;
  SetLine();
}

void SlotMachine::MinusLine() {
  if (totalFreeSpins > 0) return;
  // Down runs 9 ... 3, 2, then wraps to 9: 1 is reached only upwards or by AutoLine.
  lanes = lanes >= 3 ? lanes - 1 : PayData::lineCount;
  SetLine();
}

void SlotMachine::SetLine() {
  show(lineLabel, std::to_string(lanes));
  SetBet();
}

void SlotMachine::AutoLine() {
  if (!(money < totalBet)) return;
  const double step = static_cast<double>(PayData::betline[static_cast<size_t>(betIndex)]);
  lanes = static_cast<int32_t>(std::trunc(money / step));
  if (lanes >= 2 && lanes * step > money) --lanes;
  SetLine();
}

void SlotMachine::PlusBet() {
  if (totalFreeSpins > 0) return;
  betIndex = (betIndex + 1) % PayData::betSteps;
  // Compared with the stake from before the step: one press may go above the balance, the
  // next one drops back to the first step.
  if (money < totalBet) {
    betIndex = 0;
    SetBet();
  }
  SetBet();
}

void SlotMachine::MinusBet() {
  if (totalFreeSpins > 0) return;
  betIndex = (betIndex + PayData::betSteps - 1) % PayData::betSteps;
  SetBet();
}

void SlotMachine::SetBet() {
  bet = static_cast<double>(PayData::betline[static_cast<size_t>(betIndex)]);
  totalBet = bet * lanes;
  show(lineBetLabel, platform::formatGrouped(bet));
  show(betLabel, platform::formatGrouped(totalBet));
}

void SlotMachine::AutoBet() {
  for (int32_t i = 0; i + 1 < PayData::betSteps; ++i) {
    if (static_cast<double>(PayData::betline[static_cast<size_t>(i + 1)]) * lanes > money) {
      betIndex = i;
      SetBet();
      return;
    }
  }
}

void SlotMachine::SetMoney(double val) {
  const double old = money;
  money = val;
  tweenMoney = old;
  if (val - old > 0) {
    TweenMoney(val - old);
  } else {
    // A fall ends any count-up still running, so the label never settles on an old target.
    moneyTween_.kill(false);
    show(moneyLabel, platform::formatGrouped(money));
  }
  auto& settings = services().settings;
  if (money <= 50000 && settings.getInt("soffer", 0) == 0) SpecialOffer();
  settings.setString("mm", platform::formatStoredBalance(money));
  // A failed save is retried with the next change and reported by the store.
  (void)settings.save();
}

void SlotMachine::PlusMoney(double val) { SetMoney(money + val); }

void SlotMachine::TweenMoney(double val) {
  if (coinFly) coinFly(3);
  moneyTween_.kill(false);
  const double from = tweenMoney;
  auto tween = scene().tweens().value<double>(from, from + val, 3.0f, [this](double v) {
    tweenMoney = v;
    show(moneyLabel, platform::formatGrouped(tweenMoney));
  });
  tween.delay(1.0f);
  if (moneyLabel) tween.bindTo(moneyLabel->node());
  moneyTween_ = tween;
}

void SlotMachine::InitLabels() {
  SetFreeSpins(0);
  DisplayFreeSpins(false);
  SetLine();
  SetMoney(money);
  SetWin(0, 0);
}

void SlotMachine::ExitGame() { services().app.quit(); }

void SlotMachine::SpecialOffer() {
  if (!specialOffer) return;
  offerOpen = true;
  specialOffer->setTrigger("Open");
}

void SlotMachine::CloseOffer() {
  if (specialOffer) specialOffer->setTrigger("Close");
  offerOpen = false;
  if (restartHeld && !rankOpen) {
    restartHeld = false;
    AutoSpin();
  }
}

}  // namespace game
