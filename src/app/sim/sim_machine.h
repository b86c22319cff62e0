#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "evaluation/window_rules.h"
#include "features/chest_rules.h"
#include "features/wheel_reward.h"
#include "slot/machine_data.h"
#include "slot/outcome_core.h"

namespace platform {
class Random;
}

namespace sim {

// A machine's rules as the simulator plays them: its symbols, its bonus game and how many
// booster panels its scene builds, read once from its data file.
struct SimRules {
  game::SymbolRules symbols;
  game::BonusGame bonusGame = game::BonusGame::Wheel;
  bool bonusPanel = false;    // three bonus symbols open the bonus game
  int32_t boosterPanels = 0;  // each Other feature starts one booster
  std::vector<game::WheelReward> wheel;
  game::ChestRules chest;
  int32_t chests = 0;
  int32_t startBet = 0;

  static SimRules of(const game::MachineData& data);
};

// What one spin of the game did, paid or free.
struct SpinRecord {
  game::Window window{};  // what the evaluation read
  game::SpinPermissions permissions;
  bool freeSpin = false;  // played from a series: no stake
  bool filled = false;    // the mystery symbol filled reels and the lines paid in expanding mode
  double stake = 0;
  double lineWin = 0;
  double scatterWin = 0;  // two scatters
  double bonusWin = 0;    // the wheel's sector or the chests' prizes
  int32_t scatters = 0;
  int32_t totalBonus = 0;
  int32_t others = 0;
  int32_t winningLines = 0;
  bool freeSpinsAward = false;  // ten free spins, by three scatters or by the fill
  bool newSeries = false;       // the award started a series (and drew its mystery symbol)
  bool seriesEnded = false;     // this spin used the series' last free spin
  bool boosterStarted = false;
  bool boosterRunning = false;  // a booster ran when the spin was drawn
  bool fiveWilds = false;       // the jackpot is claimed (its pool is not simulated)
  bool bigWin = false;
  bool bonusGame = false;       // three bonus symbols opened the wheel or the chests
  int32_t wheelSector = -1;
  int32_t chestPrizes = 0;      // chests that paid
  // Five of a kind on a line, by symbol; at most nine a spin.
  std::array<int32_t, game::PayData::lineCount> fiveOfAKind{};
  int32_t fiveOfAKindCount = 0;

  // The win the machine shows for the spin itself, before any bonus game.
  double shownWin() const { return lineWin + scatterWin; }
  double totalWin() const { return lineWin + scatterWin + bonusWin; }
};

// One player at one machine without a scene: the spin count and its odds, free-spin series
// with their mystery symbol, the booster's two minutes on the clock of automatic play, the
// bonus game at its draws. It draws on `random` exactly as the game draws on its outcome
// engine, so a game seeded the same plays the same spins.
class SimMachine {
 public:
  SimMachine(const SimRules& rules, platform::Random& random, int32_t betIndex, int32_t lanes,
             int32_t totalSpin);

  // Plays one spin: a free one while a series runs, else a paid one.
  const SpinRecord& spin();

  // The next spin's draw sees a booster running or not, whatever the clock says: a test that
  // plays the game at its own pace hands the sim the game's clock this way.
  void forceBooster(bool running) { forcedBooster_ = running; }

  bool inSeries() const { return totalFreeSpins_ > 0; }
  int32_t totalFreeSpins() const { return totalFreeSpins_; }
  int32_t totalSpin() const { return totalSpin_; }
  int32_t indexRandom() const { return indexRandom_; }
  double totalBet() const { return totalBet_; }
  double bet() const { return bet_; }
  int32_t lanes() const { return lanes_; }
  const game::WindowEvaluation& evaluation() const { return evaluation_; }
  double clock() const { return clock_; }

 private:
  // The mystery card of an award: a new series flickers to its symbol (13 draws).
  void mysteryCard(SpinRecord& r);
  void playBonusGame(SpinRecord& r);

  const SimRules& rules_;
  platform::Random& random_;
  int32_t betIndex_;
  int32_t lanes_;
  double bet_;
  double totalBet_;
  int32_t totalSpin_;
  int32_t totalFreeSpins_ = 0;
  int32_t indexRandom_ = -1;
  double clock_ = 0;          // seconds of play since the player sat down
  double boosterUntil_ = -1;  // the clock at which the running booster's time runs out
  double wheelTurn_ = 0;
  std::optional<bool> forcedBooster_;
  game::WindowEvaluation evaluation_;
  SpinRecord record_;
};

}  // namespace sim
