#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <algorithm>
#include <vector>

#include "evaluation/line_rules.h"
#include "features/bonus_controller.h"
#include "features/item_poker.h"
#include "features/poker_controller.h"
#include "features/wheel_controller.h"
#include "platform/scene/animator.h"
#include "platform/storage/json.h"
#include "platform/scene/node.h"
#include "platform/ui/label.h"
#include "slot/pay_data.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace testing_support {

// The coins a claim of the lobby's daily reward pays, as the calendar shows them under today's
// pictures before the press ("250,000 COINS"); 0 when it shows none. The lobby has no machine:
// the claim goes into the stored balance, which the next machine opens with.
inline double dailyRewardShown(const platform::Json& labels) {
  for (auto& [path, text] : labels.items()) {
    if (!path.ends_with("/DailyTodayLabel") || !text.is_string()) continue;
    std::string digits;
    for (char c : text.get<std::string>()) {
      if (c == ' ') break;
      if (c != ',') digits += c;
    }
    return digits.empty() ? 0 : std::stod(digits);
  }
  return 0;
}

// Every coin of one visit to a machine, worked out from what the game shows: the stake and
// the bet of each spin as it starts, the window it was paid on, the sector the wheel's
// pointer shows when it comes to rest, the prize printed on each chest as it opens, each
// guess at the double-up table against the card it meets, the top-ups the player claimed and
// what a jackpot claim added to the shown win beyond its two stakes. The balance must always
// be start - stakes + lines + scatters + wheel + chests + offers + risk + jackpots.
class CoinLedger {
 public:
  double start = 0, stakes = 0, lines = 0, scatters = 0, wheel = 0, chests = 0, offers = 0;
  double risk = 0;  // what the double-up table paid, less what it took back
  double jackpots = 0;  // what the claims of five wilds paid
  int jackpotClaims = 0;  // evaluations that showed five wilds on a line in play
  int spins = 0, evaluations = 0, freeSpins = 0, series = 0, wheelTurns = 0, bigWins = 0, chestPrizes = 0;
  int wheelAwards = 0;  // evaluations that showed three bonus symbols or more

  // From the machine as it is now; what it did before is not this ledger's.
  void begin(const game::SlotMachine& m) {
    *this = CoinLedger{};
    start = m.money;
    lastEvaluation_ = m.evaluations;
    lastSpin_ = m.totalSpin;
  }

  double expected() const {
    return start - stakes + lines + scatters + wheel + chests + offers + risk + jackpots;
  }

  void offerClaimed(double topUp) { offers += topUp; }

  // The scene goes with the table open: what right guesses stand on is paid as it goes,
  // unless a card is still on its way.
  void sceneClosing(const game::SlotMachine& m) {
    if (m.inRisk && !dealing_) risk += standing_;
  }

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
    if (claimPending_) watchClaim(m);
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
      // A claim still unanswered would change the shown win under the new spin's: its coins
      // can no longer be told apart, and the balance check says so.
      claimPending_ = false;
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
    if (const game::PokerController* p = game::PokerController::Instance) watchRisk(m, *p);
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

  // What a guess pays on the card it meets: the colour x2, the suit x4, a wrong guess 0, -1 for
  // a text that is no guess.
  static int guessPays(const std::string& guess, game::PokerType card) {
    using game::PokerType;
    const bool red = card == PokerType::Diamonds || card == PokerType::Hearts;
    if (guess == "red" || guess == "black") return (guess == "red") == red ? 2 : 0;
    const std::pair<const char*, PokerType> suits[] = {{"diamonds", PokerType::Diamonds},
                                                       {"hearts", PokerType::Hearts},
                                                       {"spade", PokerType::Spade},
                                                       {"clubs", PokerType::Clubs}};
    for (auto& [name, suit] : suits)
      if (guess == name) return card == suit ? 4 : 0;
    return -1;
  }

  // A gamble stakes the win on show as the table opens. A deal ends with the newest card of
  // the row judged against the guess: a right one multiplies what stands (the stake, at the
  // first), the sixth right one in a row collects it, a wrong one takes the stake back out of
  // the balance. Closing the table otherwise collects what stands.
  void watchRisk(const game::SlotMachine& m, const game::PokerController& p) {
    const platform::Node* newest = p.cards.empty() ? nullptr : p.cards.back();
    bool settled = false;
    if (dealing_ && p.allowBet) {
      dealing_ = false;
      const auto* card = newest && newest != beforeDeal_ ? newest->get<game::ItemPoker>() : nullptr;
      const int x = dealtOpen_ && card ? guessPays(p.typeBet, card->pokerType) : -1;
      if (x > 0) {
        standing_ = (rights_ == 0 ? stake_ : standing_) * x;
        if (++rights_ == 6) {
          risk += standing_;
          settled = true;
        }
      } else if (x == 0) {
        risk -= stake_;
        settled = true;
      }
    }
    if (riskOpen_ && !m.inRisk && !settled) risk += standing_;  // collected
    if (riskOpen_ != m.inRisk || settled) {
      standing_ = 0;
      rights_ = 0;
    }
    if (!riskOpen_ && m.inRisk) stake_ = m.lastWin;
    if (!dealing_ && !p.allowBet) {
      dealing_ = true;
      dealtOpen_ = m.inRisk;
      beforeDeal_ = newest;
    }
    riskOpen_ = m.inRisk;
  }

  // A claim's answer sets the shown win to the two stakes (at the stake of that moment), the
  // spin's own win and the pool it paid, which is all the balance gets; with no answer it
  // shows the stakes alone and pays nothing.
  void watchClaim(const game::SlotMachine& m) {
    if (m.lastWin == claimBase_) return;
    claimPending_ = false;
    jackpots += m.lastWin - claimBase_ - 2 * m.totalBet;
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
    double won = shown == 2 ? 2 * spin_.totalBet : 0;
    scatters += won;
    if (m.bonusIndex >= 0 && bonus >= 3) ++wheelAwards;
    bool fiveWilds = false;
    const auto pays = m.payTable->pays();
    for (size_t k = 0; k < static_cast<size_t>(spin_.lanes); ++k) {
      game::LineCells cells{};
      for (size_t c = 0; c < 5; ++c) cells[c] = w[c][static_cast<size_t>(game::PayData::line[k][c])];
      const auto out = m.keepCheck
                           ? game::evaluateLineExpanding(cells, spin_.mystery, m.wildIndex, pays)
                           : game::evaluateLineNormal(cells, m.wildIndex, m.scatterIndex, pays);
      if (out.wins()) {
        lines += out.multiplier * spin_.bet;
        won += out.multiplier * spin_.bet;
      }
      fiveWilds = fiveWilds || (out.evaluated && out.fiveWilds);
    }
    if (fiveWilds) {
      ++jackpotClaims;
      claimPending_ = true;
      claimBase_ = won;  // the shown win before the claim's answer
    }
  }

  Spin spin_;
  bool pending_ = false, inSeries_ = false, bigWinOpen_ = false, wheelTurning_ = false;
  bool claimPending_ = false;
  double claimBase_ = 0;
  // The double-up table as the last look left it.
  bool riskOpen_ = false, dealing_ = false, dealtOpen_ = false;
  const platform::Node* beforeDeal_ = nullptr;  // the newest card of the row as a deal began
  double stake_ = 0, standing_ = 0;
  int rights_ = 0;
  std::vector<bool> chestOpen_;  // which chests showed a prize at the last look
  int32_t lastEvaluation_ = 0, lastSpin_ = 0;
};

}  // namespace testing_support
