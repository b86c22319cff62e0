// The evaluation of a stopped spin: the window scan, the paylines, the stake and the pay, and
// the order of every follow-up step.
#include <memory>

#include "evaluation/line_rules.h"
#include "platform/node.h"
#include "platform/ui/button.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace game {

namespace {
void setInteractable(platform::Node* n, bool on) {
  if (!n) return;
  if (auto* b = n->get<platform::ui::Button>()) b->setInteractable(on);
}
}  // namespace

void SlotMachine::FindMatch(int32_t baseX, int32_t baseY) {
  ++evaluations;
  spinInFlight = false;
  // 1.
  auto record = std::make_shared<EvaluationRecord>(EvaluationRecord{baseX, baseY, 0, spinsStarted});
  // 2.
  for (platform::Node* n : disableWhenSpin) setInteractable(n, true);
  // 3.
  bingoList.clear();
  typeList.clear();
  countList.clear();
  auto cell = [&](int32_t reel, int32_t row) -> Tile* {
    return lineList[static_cast<size_t>(baseX + reel)]->items[static_cast<size_t>(baseY + row)];
  };
  // 4. Scatters, bonus and Other count anywhere in the window.
  int32_t scatters = 0, others = 0;
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t reel = 0; reel < totalLine; ++reel) {
      const int32_t sym = cell(reel, row)->GetTileType();
      if (sym == scatterIndex) ++scatters;
      if (sym == bonusIndex) ++record->totalBonus;
      if (sym == otherIndex) ++others;
    }
  }
  // 5. The lines in play.
  const auto pays = payTable->pays();
  double lineTotal = 0;
  bool fiveWilds = false;
  for (int32_t k = 0; k < lanes; ++k) {
    LineCells cells{};
    for (int32_t c = 0; c < totalLine; ++c)
      cells[static_cast<size_t>(c)] =
          cell(c, PayData::line[static_cast<size_t>(k)][static_cast<size_t>(c)])->GetTileType();
    const LineOutcome out = keepCheck ? evaluateLineExpanding(cells, indexRandom, wildIndex, pays)
                                      : evaluateLineNormal(cells, wildIndex, scatterIndex, pays);
    // Any line showing five wilds claims the jackpot, not only the last one evaluated.
    if (out.evaluated && out.fiveWilds) fiveWilds = true;
    if (out.wins()) {
      bingoList.push_back(k);
      typeList.push_back(out.symbol);
      countList.push_back(out.count);
      lineTotal += out.multiplier;
    }
  }
  const auto winning = static_cast<int32_t>(bingoList.size());
  // 6. Expanding mode marks every mystery and wild cell of the lines in play.
  if (keepCheck && lanes >= 1) {
    const float t = 0.5f * static_cast<float>(winning + 1);
    for (int32_t k = 0; k < lanes; ++k)
      for (int32_t c = 0; c < totalLine; ++c) {
        Tile* tile = cell(c, PayData::line[static_cast<size_t>(k)][static_cast<size_t>(c)]);
        const int32_t sym = tile->GetTileType();
        if (sym == indexRandom || sym == wildIndex) tile->ShowChoice(t);
      }
  }
  // 7. The stake, or a free spin, is taken now that the result is known.
  if (totalFreeSpins < 1) {
    SetMoney(money - totalBet);
  } else {
    --totalFreeSpins;
    SetFreeSpins(totalFreeSpins);
    if (totalFreeSpins < 1) {
      DisplayFreeSpins(false);
      showTotalWin = true;
    }
  }
  // 8. The pay: multipliers times the bet per line.
  SetWin(lineTotal * bet, 0);
  SetMoney(money + lineTotal * bet);
  // 9. Winning-line highlight.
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
  // 10.
  inputHandle.stop();
  inputHandle = DelayAction(1.0f, [this] { isInput = true; });
  // 11 to 13. Features. A bonus that will open its panel holds the machine from now on, so
  // that no spin can cancel the pending step that opens it.
  if (CheckBonus(record->totalBonus)) featureOpen = true;
  ScatterStep(scatters);
  const int32_t boosters = OtherStep(others);
  showChoiseHandle.stop();
  showChoiseHandle = DelayAction(1.0f, [this, record] { BonusStep(record); });
  // 14 and 15.
  const bool bigWin = BigWinDecision(lineTotal, fiveWilds, record);
  if (fiveWilds) FiveWildsStep();
  // 16. Continuation of play.
  if (bigWin) return;
  double delay = 1.0;
  delay += 4.0 * boosters;
  if (fiveWilds) delay += 2.0;
  if (winning > 0) delay += PayData::timeShowChoise;
  if (scatters >= 3 && delay <= 1.0) delay += PayData::timeShowChoise;
  if (lastWin == 0 && scatters < 3 && others == 0) delay = 0;
  continuation(delay, record);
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
