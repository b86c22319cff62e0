#pragma once

#include <cstdint>
#include <string>

#include <algorithm>
#include <vector>

#include "evaluation/line_rules.h"
#include "features/bonus_controller.h"
#include "features/wheel_controller.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/ui/label.h"
#include "slot/pay_data.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace testing_support {

// Every coin of one visit to a machine, worked out from what the game shows: the stake and
// the bet of each spin as it starts, the window it was paid on, the sector the wheel's
// pointer shows when it comes to rest, the prize printed on each chest as it opens, and the
// top-ups the player claimed. The balance must always be start - stakes + lines + scatters +
// wheel + chests + offers.
class CoinLedger {
 public:
  double start = 0, stakes = 0, lines = 0, scatters = 0, wheel = 0, chests = 0, offers = 0;
  int spins = 0, evaluations = 0, freeSpins = 0, series = 0, wheelTurns = 0, bigWins = 0, chestPrizes = 0;
  int wheelAwards = 0;  // evaluations that showed three bonus symbols or more

  // From the machine as it is now; what it did before is not this ledger's.
  void begin(const game::SlotMachine& m) {
    *this = CoinLedger{};
    start = m.money;
    lastEvaluation_ = m.evaluations;
    lastSpin_ = m.totalSpin;
  }

  double expected() const { return start - stakes + lines + scatters + wheel + chests + offers; }

  void offerClaimed(double topUp) { offers += topUp; }

  // Takes in what happened since the last look, which may be a frame or a click. Returns
  // what could not be accounted for, empty when everything was.
  std::string observe(const game::SlotMachine& m, const game::WheelController* w,
                      const game::BonusController* chest = nullptr) {
    std::string fault;
    // Evaluated since the last look: the window is the one that was paid.
    const bool evaluated = m.evaluations != lastEvaluation_;
    // A series' mystery symbol is drawn before its first spin and kept to its end (the
    // evaluation of the last spin forgets it). A spin that sees it change in flight is
    // shaped and paid on a symbol it did not start with.
    if (pending_ && m.indexRandom != spin_.mystery && !(evaluated && m.indexRandom == -1)) {
      fault += "the mystery symbol changed from " + std::to_string(spin_.mystery) + " to " +
               std::to_string(m.indexRandom) + " while a spin was in flight; ";
      spin_.mystery = m.indexRandom;
    }
    if (evaluated) {
      if (m.evaluations - lastEvaluation_ != 1)
        fault += "evaluations went from " + std::to_string(lastEvaluation_) + " to " +
                 std::to_string(m.evaluations) + " between two looks; ";
      lastEvaluation_ = m.evaluations;
      ++evaluations;
      if (pending_) account(m);
    }
    if (m.totalSpin != lastSpin_) {  // a spin started
      if (m.totalSpin - lastSpin_ != 1)
        fault += "totalSpin went from " + std::to_string(lastSpin_) + " to " +
                 std::to_string(m.totalSpin) + " between two looks; ";
      if (evaluated) fault += "a spin started in the frame the last one was evaluated; ";
      if (pending_) fault += "a spin started before the last one was evaluated; ";
      lastSpin_ = m.totalSpin;
      ++spins;
      const bool free = m.totalFreeSpins > 0;
      freeSpins += free;
      spin_ = {free ? 0 : m.totalBet, m.bet, m.totalBet, m.lanes, m.indexRandom};
      pending_ = true;
    }
    if (m.totalFreeSpins > 0 && !inSeries_) ++series;
    inSeries_ = m.totalFreeSpins > 0;
    if (m.bigWinValue > 0 && !bigWinOpen_) ++bigWins;
    bigWinOpen_ = m.bigWinValue > 0;
    // The prize is the sector the pointer shows when the wheel comes to rest. The wheel only
    // turns while its panel is shown, so it is not asked at every look.
    if (w && (wheelTurning_ || (w->animator && w->animator->currentState() == "Shown"))) {
      const auto s = w->dumpState();
      const bool turning = s["turning"].get<bool>();
      if (!wheelTurning_ && turning && ++wheelTurns > wheelAwards)
        fault += "the wheel turned " + std::to_string(wheelTurns) + " times for " +
                 std::to_string(wheelAwards) + " awards; ";
      if (wheelTurning_ && !turning)
        wheel += s["sectors"][s["underPointer"].get<size_t>()]["reward"].get<double>();
      wheelTurning_ = turning;
    }
    if (chest) watchChests(*chest);
    if (!fault.empty()) fault.resize(fault.size() - 2);
    return fault;
  }

 private:
  struct Spin {
    double stake = 0, bet = 0, totalBet = 0;
    int32_t lanes = 0, mystery = -1;
  };

  // A chest pays the amount it shows as it opens; a new game closes it again. Asked only while
  // the panel shows or a chest stands open.
  void watchChests(const game::BonusController& c) {
    const bool shown = c.animator && c.animator->currentState() == "Shown";
    if (!c.itemBonus || !c.itemBonus->parent() ||
        (!shown && std::none_of(chestOpen_.begin(), chestOpen_.end(), [](bool b) { return b; })))
      return;
    const platform::Node& row = *c.itemBonus->parent();
    chestOpen_.resize(row.childCount());
    for (size_t i = 0; i < row.childCount(); ++i) {
      const platform::Node* opened = row.child(i)->child(1);
      const platform::Node* prize = opened ? opened->child(0) : nullptr;
      const auto* text = prize ? prize->get<platform::ui::Label>() : nullptr;
      const bool shows = text && opened->activeSelf() && prize->activeSelf();
      if (shows && !chestOpen_[i]) {
        std::string digits = text->text();
        std::erase(digits, ',');
        chests += std::stod(digits);
        ++chestPrizes;
      }
      chestOpen_[i] = shows;
    }
  }

  void account(const game::SlotMachine& m) {
    pending_ = false;
    stakes += spin_.stake;
    const auto w = m.window();
    int shown = 0, bonus = 0;
    for (auto& reel : w)
      for (int32_t s : reel) {
        shown += s == m.scatterIndex;
        bonus += s == m.bonusIndex;
      }
    if (shown == 2) scatters += 2 * spin_.totalBet;
    if (m.bonusIndex >= 0 && bonus >= 3) ++wheelAwards;
    const auto pays = m.payTable->pays();
    for (size_t k = 0; k < static_cast<size_t>(spin_.lanes); ++k) {
      game::LineCells cells{};
      for (size_t c = 0; c < 5; ++c) cells[c] = w[c][static_cast<size_t>(game::PayData::line[k][c])];
      const auto out = m.keepCheck
                           ? game::evaluateLineExpanding(cells, spin_.mystery, m.wildIndex, pays)
                           : game::evaluateLineNormal(cells, m.wildIndex, m.scatterIndex, pays);
      if (out.wins()) lines += out.multiplier * spin_.bet;
    }
  }

  Spin spin_;
  bool pending_ = false, inSeries_ = false, bigWinOpen_ = false, wheelTurning_ = false;
  std::vector<bool> chestOpen_;  // which chests showed a prize at the last look
  int32_t lastEvaluation_ = 0, lastSpin_ = 0;
};

}  // namespace testing_support
