// What special symbols start: the scatter pay and award, the booster, the bonus game (the
// reward wheel or the chests), the big win and the jackpot.
#include "evaluation/window_rules.h"
#include "platform/scene/node.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace game {

platform::ClipRef SlotMachine::SoundBonus(TyleStyle style) {
  for (auto& p : payTable->settingPays)
    if (p.tyleStyle == style) return p.soundCash;
  return nullptr;
}

// A bonus needs three symbols and an entry with a panel to open. FindMatch() asks this to hold the
// machine and continuation() asks again before an auto spin, so both decisions follow one rule.
bool SlotMachine::CheckBonus(int32_t bonus) {
  if (bonus < 3 || !PayTable::Instance) return false;
  for (auto& b : PayTable::Instance->settingBonus)
    if (b.tyleStyle == TyleStyle::Bonus && b.bonusObj) return true;
  return false;
}

void SlotMachine::markWindow(int32_t baseX, int32_t baseY, int32_t symbol) {
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t reel = 0; reel < totalLine; ++reel) {
      // Reel first, then row: the base shifts the window, and all its cells must exist because
      // neither index is checked.
      Tile* t = lineList[static_cast<size_t>(baseX + reel)]->items[static_cast<size_t>(baseY + row)];
      if (t->GetTileType() == symbol) t->ShowChoice(PayData::timeShowChoise);
    }
}

void SlotMachine::ScatterStep(int32_t scatters) {
  if (scatters == 2) {
    // The shown win grows by the scatter pay; a series total counts the line win once.
    if (totalFreeSpins > 0) totalFeeWin -= lastWin;
    SetWin(2 * totalBet + lastWin, 0);
    // Only the scatter pay is added, as FindMatch() has already booked the line win: with totalBet
    // 10 and lastWin 30, the shown win is 50 but money grows by 20.
    SetMoney(money + 2 * totalBet);
  } else if (scatters >= 3) {
    // An award extends a running series instead of replacing it.
    totalFreeSpins += PayData::totalFreeSpins;
    FXRandom();
    SetFreeSpins(totalFreeSpins);
    scatterChoiseHandle.stop();
    scatterChoiseHandle = DelayAction(1.0f, [this] { markWindow(0, 2, scatterIndex); });
  }
}

// One such symbol starts every Other entry that has a panel; further symbols add nothing.
// FindMatch() passes the returned count to continuationDelay().
int32_t SlotMachine::OtherStep(int32_t others) {
  if (others < 1) return 0;
  int32_t started = 0;
  for (auto& b : payTable->settingBonus) {
    if (b.tyleStyle != TyleStyle::Other || !b.bonusObj) continue;
    platform::Node* panel = b.bonusObj;
    platform::Node* grid = panel->child(3);
    if (grid) {
      const float z = grid->worldPosition().z;
      // The grid moves first because its child 7 moves with it, and the panel's child 0 takes that
      // new position.
      grid->setWorldPosition({0, 0, z});
      if (panel->child(0) && grid->child(7)) panel->child(0)->setWorldPosition(grid->child(7)->worldPosition());
    }
    FXBooster(*panel);
    ++started;
  }
  return started;
}

void SlotMachine::BonusStep(std::shared_ptr<EvaluationRecord> record) {
  if (record->totalBonus < 3) return;
  markWindow(record->baseX, record->baseY, bonusIndex);
  playClip(SoundBonus(TyleStyle::Bonus));
  inBonus = true;
  DelayAction(2.0f, [this] {
    for (auto& b : PayTable::Instance->settingBonus) {
      // Entries without a panel are passed over; the first with one opens and ends the search.
      if (b.tyleStyle != TyleStyle::Bonus || !b.bonusObj) continue;
      autoSpinHandle.stop();
      platform::fireTrigger(mainGame, "Hide");
      if (openBonus) openBonus(*b.bonusObj);
      inBonus = false;
      return;
    }
  });
}

bool SlotMachine::BigWinDecision(double lineTotal, bool fiveWilds,
                                 std::shared_ptr<EvaluationRecord> record) {
  WindowEvaluation e;
  e.lineTotal = lineTotal;
  e.fiveWilds = fiveWilds;
  // A true result makes FindMatch() schedule no continuation of its own.
  if (!isBigWin(e, lastWin, totalBet, totalFreeSpins, showTotalWin)) return false;
  bigWinHandle_.stop();
  bigWinHandle_ = DelayAction(1.0f, [this, record] { BigWinPresentation(record); });
  return true;
}

void SlotMachine::FiveWildsStep() {
  // The effect is optional; the jackpot sequence starts either way.
  if (jackpotEffect) jackpotEffect();
  startSequence(SendJackpot(0, true));
}

}  // namespace game
