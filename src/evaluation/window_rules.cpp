// The evaluation of a landed window on symbol indices: counts, paylines, pays and pacing.
#include "evaluation/window_rules.h"

#include <algorithm>

#include "evaluation/line_rules.h"

namespace game {

namespace {
// Shown wins from this size up are counted up on the big-win panel.
constexpr double kBigWin = 10000000;
}  // namespace

WindowEvaluation evaluateWindow(const Window& window, int32_t lanes, bool keepCheck,
                                int32_t indexRandom, const SymbolRules& rules) {
  WindowEvaluation e;
  // Scatters, bonus and Other symbols count anywhere in the window, on lines or not.
  for (const auto& reel : window)
    for (int32_t sym : reel) {
      if (sym == rules.scatterIndex) ++e.scatters;
      if (sym == rules.bonusIndex) ++e.totalBonus;
      if (sym == rules.otherIndex) ++e.others;
    }
  const int32_t inPlay = std::clamp(lanes, 0, PayData::lineCount);
  for (int32_t k = 0; k < inPlay; ++k) {
    LineCells cells{};
    for (size_t c = 0; c < cells.size(); ++c)
      cells[c] = window[c][static_cast<size_t>(PayData::line[static_cast<size_t>(k)][c])];
    const LineOutcome out = keepCheck ? evaluateLineExpanding(cells, indexRandom, rules.wildIndex, rules.pays)
                                      : evaluateLineNormal(cells, rules.wildIndex, rules.scatterIndex, rules.pays);
    // Any line in play showing five wilds claims the jackpot, not only the last one.
    if (out.evaluated && out.fiveWilds) e.fiveWilds = true;
    if (out.wins()) {
      e.wins.push_back({k, out.symbol, out.count, out.multiplier});
      e.lineTotal += out.multiplier;
    }
  }
  return e;
}

SpinPay spinPay(const WindowEvaluation& e, double bet, double totalBet, int32_t totalFreeSpins) {
  SpinPay pay;
  // A free spin costs nothing; otherwise the stake is taken once the result is known.
  pay.stake = totalFreeSpins < 1 ? totalBet : 0;
  // Lines pay their multipliers times the bet per line, whatever the number of lines.
  pay.lineWin = e.lineTotal * bet;
  // Two scatters pay twice the stake; three or more pay no coins but ten free spins.
  if (e.scatters == 2) pay.scatterWin = 2 * totalBet;
  pay.freeSpinsAward = e.scatters >= 3;
  return pay;
}

bool isBigWin(const WindowEvaluation& e, double lastWin, double totalBet, int32_t totalFreeSpins,
              bool showTotalWin) {
  // A line win that is large both in itself and against the stake; the jackpot has its own
  // show, and a scatter pay alone never counts.
  bool candidate = !e.fiveWilds && e.lineTotal > 0 && lastWin > totalBet && lastWin >= kBigWin;
  // During a series its wins wait for the series total.
  if (totalFreeSpins >= 1 && !showTotalWin) candidate = false;
  return showTotalWin || candidate;
}

double continuationDelay(const WindowEvaluation& e, int32_t boosters, double lastWin) {
  // A second to look at the result, more for each show the spin started.
  double delay = 1.0;
  delay += 4.0 * boosters;
  if (e.fiveWilds) delay += 2.0;
  if (!e.wins.empty()) delay += PayData::timeShowChoise;
  if (e.scatters >= 3 && delay <= 1.0) delay += PayData::timeShowChoise;
  // Nothing to show: play goes straight on.
  if (lastWin == 0 && e.scatters < 3 && e.others == 0) delay = 0;
  return delay;
}

}  // namespace game
