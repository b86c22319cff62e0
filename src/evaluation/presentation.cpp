// Showing what a spin won: the win labels, the winning lines and their cells, and the big-win
// count-up.
#include "platform/node.h"
#include "platform/number_text.h"
#include "platform/scene.h"
#include "platform/sound.h"
#include "platform/ui/label.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace game {

void SlotMachine::SetWin(double val, float /*timedelay*/) {
  if (totalFreeSpins > 0) totalFeeWin += val;
  if (winLabel) winLabel->setText(platform::formatGrouped(val));
  if (winLabelShow) winLabelShow->setText(val > 0 ? platform::formatGrouped(val) : "");
  lastWin = val;
}

void SlotMachine::ShowWin() {
  if (!winLabelShow || winLabelShow->text().empty() || !animWin) return;
  animWin->resetTrigger("Open");
  animWin->setTrigger("Open");
}

void SlotMachine::DisplayHighlight(int32_t baseX, int32_t baseY, bool isSingle) {
  if (!isHighlight || bingoList.empty()) return;
  const size_t i = static_cast<size_t>(highlightCounter) % bingoList.size();
  const int32_t k = bingoList[i];
  const int32_t s = typeList[i];
  const int32_t n = countList[i];
  auto cell = [&](int32_t c) {
    return lineList[static_cast<size_t>(baseX + c)]
        ->items[static_cast<size_t>(baseY + PayData::line[static_cast<size_t>(k)][static_cast<size_t>(c)])];
  };
  std::vector<platform::Vec3> path;
  for (int32_t c = 0; c < totalLine; ++c) path.push_back(cell(c)->node().worldPosition());
  const SettingPay& pay = payTable->settingPays[static_cast<size_t>(s)];
  if (isSingle) {
    if (drawLine) drawLine(path, k, true);
    // A long clip only plays with the first line of the cycle, so lines do not talk over it.
    if (pay.soundCash) {
      if (pay.soundCash->length <= 2.0 || i == 0) playClip(pay.soundCash);
    } else if (cashSound) {
      cashSound->play();
    }
  } else {
    if (drawLine) drawLine(path, k, false);
    for (int32_t c = 0; c < n; ++c) {
      Tile* t = cell(c);
      if (!wasHearWild && t->GetTileType() == wildIndex) {
        playClip(SoundBonus(TyleStyle::Wild));
        wasHearWild = true;
      }
      t->ShowChoice(PayData::timeShowChoise);
    }
  }
  ++highlightCounter;
}

void SlotMachine::ClearHighlight(bool /*isSingle*/) {
  isHighlight = false;
  highlightCounter = 0;
  if (clearLines) clearLines();
  for (platform::Node* copy : hightlines) copy->destroy();
  hightlines.clear();
}

void SlotMachine::BigWinPresentation(std::shared_ptr<EvaluationRecord> record) {
  bigWinValue = 0;
  if (bigWinAnim) bigWinAnim->setTrigger("Open");
  auto tween = scene()
                   .tweens()
                   .value<double>(0, lastWin + totalFeeWin, 4.0f,
                                  [this](double v) {
                                    bigWinValue = v;
                                    if (bigWinLabel) bigWinLabel->setText(platform::formatGrouped(v));
                                  })
                   .delay(1.0f)
                   .onComplete([this, record] {
                     totalFeeWin = 0;
                     showTotalWin = false;
                     if (bigWinClosed) bigWinClosed();
                     continuation(1.0, record);
                   });
  tween.bindTo(node());
}

}  // namespace game
