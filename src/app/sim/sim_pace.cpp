#include "app/sim/sim_pace.h"

#include <algorithm>

#include "slot/pay_data.h"

namespace sim {

namespace {

constexpr double kRollStep = 0.05;
// The last reel's steps, and the steps each anticipation adds to it (7 x its index).
constexpr int32_t kLastReelSteps = 28;
constexpr int32_t kLastReelExtension = 28;
constexpr double kClosingWait = 1.0;
constexpr double kBeforeEvaluation = 0.25;
constexpr double kFillCell = 0.25;
constexpr double kRestart = 1.0;  // AutoSpin's wait
// The count-up: its tween's delay and length, then the presentation's own continuation.
constexpr double kBigWinPanel = 1.0 + 4.0 + 1.0;
// The bonus panel opens this long after the evaluation (marking, then the sound's 2 s).
constexpr double kBonusOpens = 3.0;
// A panel's show before its first press is live, and one press on the next chest.
constexpr double kPanelShow = 0.5;
constexpr double kChestPick = 0.5;
constexpr double kWheelClose = 2.0;
constexpr double kChestClose = 3.0;
// A new series' card: announcement (3 s) then 13 flickers of 0.25 s.
constexpr double kMysteryChosen = 3.0 + 13 * 0.25;

}  // namespace

SpinTimes autoPlayTimes(const PaceInput& in) {
  SpinTimes t;
  const int32_t steps = kLastReelSteps + kLastReelExtension * in.anticipations;
  t.evaluation = kRollStep * (steps - 1) + kClosingWait + kBeforeEvaluation + kFillCell * in.filledCells +
                 (in.fillAward ? game::PayData::timeShowChoise : 0.0);
  double after = in.bigWin ? kBigWinPanel : in.continuationDelay;
  if (in.wheel) after = kBonusOpens + kPanelShow + in.wheelTurn + kWheelClose;
  if (in.chests) after = kBonusOpens + kPanelShow + kChestPick * std::max(0, in.chestPicks - 1) + kChestClose;
  after += kRestart;
  if (in.newSeries) after = std::max(after, kMysteryChosen + kRestart);
  t.next = t.evaluation + after;
  return t;
}

}  // namespace sim
