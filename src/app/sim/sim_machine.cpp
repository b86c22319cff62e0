#include "app/sim/sim_machine.h"

#include <algorithm>

#include "app/sim/sim_pace.h"
#include "features/wheel_controller.h"
#include "platform/random.h"
#include "scenes/chest_panel.h"

namespace sim {

namespace {
// A booster's time: its countdown keeps the Other symbol away this long after it starts.
constexpr double kBoosterSeconds = 120;
// Flickers of a new series' mystery card; the last one is the series' symbol.
constexpr int32_t kMysteryFlickers = 13;
}  // namespace

SimRules SimRules::of(const game::MachineData& data) {
  SimRules r;
  r.symbols = game::SymbolRules::of(data);
  r.bonusGame = data.bonusGame;
  for (const auto& f : data.features) {
    if (f.style == game::TyleStyle::Bonus) r.bonusPanel = true;
    if (f.style == game::TyleStyle::Other) ++r.boosterPanels;
  }
  r.wheel = data.wheel;
  if (data.chest) r.chest = data.chest->rules;
  r.chests = game::kChestCount;
  r.startBet = data.startBet;
  return r;
}

SimMachine::SimMachine(const SimRules& rules, platform::Random& random, int32_t betIndex, int32_t lanes,
                       int32_t totalSpin)
    : rules_(rules),
      random_(random),
      betIndex_(betIndex),
      lanes_(lanes),
      bet_(static_cast<double>(game::PayData::betline[static_cast<size_t>(betIndex)])),
      totalBet_(bet_ * lanes),
      totalSpin_(totalSpin) {}

void SimMachine::mysteryCard(SpinRecord& r) {
  if (totalFreeSpins_ > game::PayData::totalFreeSpins) return;
  r.newSeries = true;
  for (int32_t i = 0; i < kMysteryFlickers; ++i) indexRandom_ = game::randomType(rules_.symbols, random_);
}

void SimMachine::playBonusGame(SpinRecord& r) {
  if (rules_.bonusGame == game::BonusGame::Wheel) {
    const game::WheelTurn turn = game::drawWheelTurn(rules_.wheel, random_);
    r.wheelSector = turn.sector;
    wheelTurn_ = turn.duration;
    if (turn.sector >= 0) r.bonusWin = rules_.wheel[static_cast<size_t>(turn.sector)].Reward;
    return;
  }
  // Which chest the player opens makes no difference: each pick draws its own prize, and
  // the game ends on an empty one or once every chest has paid.
  for (int32_t left = rules_.chests; left > 0; --left) {
    const int32_t prize = game::drawChestPrize(rules_.chest, random_, bet_, lanes_);
    if (prize < 1) break;
    r.bonusWin += prize;
    ++r.chestPrizes;
  }
}

const SpinRecord& SimMachine::spin() {
  SpinRecord& r = record_;
  r = SpinRecord{};
  r.freeSpin = totalFreeSpins_ > 0;
  r.boosterRunning = forcedBooster_.value_or(clock_ < boosterUntil_);
  forcedBooster_.reset();

  game::SpinState state;
  state.totalSpin = totalSpin_;
  state.timeCounter = r.boosterRunning ? static_cast<float>(std::max(1.0, boosterUntil_ - clock_)) : 0.0f;
  state.totalFreeSpins = totalFreeSpins_;
  state.indexRandom = indexRandom_;
  const game::ShapedSpin shaped = game::shapeSpin(state, rules_.symbols, random_);
  if (totalSpin_ != -1) ++totalSpin_;
  r.permissions = shaped.permissions;
  r.window = shaped.window;
  r.filled = shaped.fill.keepCheck;

  // The fill's own award comes before the evaluation, during a series, so it keeps the
  // series' symbol.
  if (shaped.fill.award) {
    totalFreeSpins_ += game::PayData::totalFreeSpins;
    r.freeSpinsAward = true;
    mysteryCard(r);
  }

  evaluation_ = game::evaluateWindow(shaped.window, lanes_, shaped.fill.keepCheck, indexRandom_, rules_.symbols);
  const game::WindowEvaluation& e = evaluation_;
  r.scatters = e.scatters;
  r.totalBonus = e.totalBonus;
  r.others = e.others;
  r.winningLines = static_cast<int32_t>(e.wins.size());
  r.fiveWilds = e.fiveWilds;
  for (const game::LineWin& w : e.wins)
    if (w.count == 5 && r.fiveOfAKindCount < game::PayData::lineCount)
      r.fiveOfAKind[static_cast<size_t>(r.fiveOfAKindCount++)] = w.symbol;

  const game::SpinPay pay = game::spinPay(e, bet_, totalBet_, totalFreeSpins_);
  r.stake = pay.stake;
  r.lineWin = pay.lineWin;
  r.scatterWin = pay.scatterWin;

  // A free spin is used up; the series' last one forgets the mystery symbol and has the
  // series' total presented.
  bool showTotalWin = false;
  if (totalFreeSpins_ >= 1) {
    --totalFreeSpins_;
    if (totalFreeSpins_ < 1) {
      indexRandom_ = -1;
      showTotalWin = true;
      r.seriesEnded = true;
    }
  }
  if (pay.freeSpinsAward) {
    totalFreeSpins_ += game::PayData::totalFreeSpins;
    r.freeSpinsAward = true;
    mysteryCard(r);
  }

  PaceInput pace;
  for (int32_t reel = 0; reel < 4; ++reel)
    for (const game::LandingEvent& ev : shaped.events[static_cast<size_t>(reel)])
      if (ev.kind == game::LandingEvent::Kind::Anticipation) ++pace.anticipations;
  pace.fillAward = shaped.fill.award;
  pace.filledCells = static_cast<int32_t>(shaped.fill.cells.size());

  const int32_t boosters = e.others >= 1 ? rules_.boosterPanels : 0;
  r.boosterStarted = boosters > 0;
  if (e.totalBonus >= 3 && rules_.bonusPanel) {
    r.bonusGame = true;
    playBonusGame(r);
    pace.wheel = rules_.bonusGame == game::BonusGame::Wheel;
    pace.wheelTurn = wheelTurn_;
    pace.chests = !pace.wheel;
    pace.chestPicks = r.chestPrizes + 1;
  }
  r.bigWin = game::isBigWin(e, r.shownWin(), totalBet_, totalFreeSpins_, showTotalWin);
  pace.bigWin = r.bigWin;
  pace.continuationDelay = game::continuationDelay(e, boosters, r.shownWin());
  pace.newSeries = r.newSeries;

  const SpinTimes t = autoPlayTimes(pace);
  if (r.boosterStarted) boosterUntil_ = clock_ + t.evaluation + kBoosterSeconds;
  clock_ += t.next;
  return r;
}

}  // namespace sim
