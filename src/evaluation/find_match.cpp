// The evaluation of a stopped spin on the machine: the window's counts, lines and pays come
// from the plain rules of evaluation/window_rules.h; here the stake and the pay are booked
// and every follow-up step is scheduled in its order.
#include <memory>

#include "evaluation/window_rules.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace game {

void SlotMachine::FindMatch(int32_t baseX, int32_t baseY) {
  ++evaluations;
  spinInFlight = false;
  // The steps scheduled below read this record, never the machine's later state.
  auto record = std::make_shared<EvaluationRecord>(EvaluationRecord{baseX, baseY, 0, spinsStarted});
  // The controls locked for the roll are live again.
  for (platform::Node* n : disableWhenSpin) platform::ui::setInteractable(n, true);
  auto cell = [&](int32_t reel, int32_t row) -> Tile* {
    return lineList[static_cast<size_t>(baseX + reel)]->items[static_cast<size_t>(baseY + row)];
  };
  Window window{};
  for (int32_t reel = 0; reel < totalLine; ++reel)
    for (int32_t row = 0; row < 3; ++row)
      window[static_cast<size_t>(reel)][static_cast<size_t>(row)] = cell(reel, row)->GetTileType();
  const WindowEvaluation e = evaluateWindow(window, lanes, keepCheck, indexRandom, symbolRules());
  record->totalBonus = e.totalBonus;
  bingoList.clear();
  typeList.clear();
  countList.clear();
  for (const LineWin& w : e.wins) {
    bingoList.push_back(w.line);
    typeList.push_back(w.symbol);
    countList.push_back(w.count);
  }
  const auto winning = static_cast<int32_t>(bingoList.size());
  // In the expanding mode every mystery and wild cell of the lines in play is marked, once
  // per line, for as long as the winning lines take to show one by one.
  if (keepCheck && lanes >= 1) {
    const float t = 0.5f * static_cast<float>(winning + 1);
    for (int32_t k = 0; k < lanes; ++k)
      for (int32_t c = 0; c < totalLine; ++c) {
        Tile* tile = cell(c, PayData::line[static_cast<size_t>(k)][static_cast<size_t>(c)]);
        const int32_t sym = tile->GetTileType();
        if (sym == indexRandom || sym == wildIndex) tile->ShowChoice(t);
      }
  }
  // The stake, or a free spin, is taken now that the result is known; the last free spin
  // of a series closes its panel before its own win shows.
  const SpinPay pay = spinPay(e, bet, totalBet, totalFreeSpins);
  if (totalFreeSpins < 1) {
    SetMoney(money - pay.stake);
  } else {
    --totalFreeSpins;
    SetFreeSpins(totalFreeSpins);
    if (totalFreeSpins < 1) {
      DisplayFreeSpins(false);
      showTotalWin = true;
    }
  }
  // Lines pay their multipliers times the bet per line; the win shows even when it is 0.
  SetWin(pay.lineWin, 0);
  SetMoney(money + pay.lineWin);
  // Winning lines: one after another in the expanding mode, all together otherwise.
  if (!bingoList.empty()) {
    isHighlight = true;
    if (keepCheck) {
      RepeatAction(
          0.5f, winning + 1, [this, baseX, baseY] { DisplayHighlight(baseX, baseY, true); }, [] {},
          [this] { ClearHighlight(false); }, -1);
    } else {
      DelayAction(1.0f, [this, baseX, baseY, winning] {
        for (int32_t i = 0; i < winning; ++i) DisplayHighlight(baseX, baseY, false);
        if (cashSound) cashSound->play();
        DelayAction(PayData::timeShowChoise, [this] { ClearHighlight(false); });
      });
    }
  }
  // The spin button takes presses again a second later.
  inputHandle.stop();
  inputHandle = DelayAction(1.0f, [this] { isInput = true; });
  // Features. A bonus that will open its panel holds the machine from now on, so that no
  // spin can cancel the pending step that opens it.
  if (CheckBonus(record->totalBonus)) featureOpen = true;
  ScatterStep(e.scatters);
  const int32_t boosters = OtherStep(e.others);
  showChoiseHandle.stop();
  showChoiseHandle = DelayAction(1.0f, [this, record] { BonusStep(record); });
  // A big win presents itself and goes on from its own end; five wilds claim the jackpot.
  const bool bigWin = BigWinDecision(e.lineTotal, e.fiveWilds, record);
  if (e.fiveWilds) FiveWildsStep();
  if (bigWin) return;
  continuation(continuationDelay(e, boosters, lastWin), record);
}

void SlotMachine::continuation(double delay, std::shared_ptr<EvaluationRecord> record) {
  // A spin started since this one was evaluated has taken its place.
  if (record->spin != spinsStarted) return;
  autoSpinHandle.stop();
  autoSpinHandle = DelayAction(static_cast<float>(delay), [this, record] {
    if (!CheckBonus(record->totalBonus)) AutoSpin();
  });
}

}  // namespace game
