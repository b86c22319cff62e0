/*
 * Joins the figures of two runs into one: counts and coin sums add up, the largest win is the
 * greater of the two, and session lengths are appended, so their order follows the order of
 * merging.
 */
#include "app/sim/sim_figures.h"

#include <algorithm>

namespace sim {

void Figures::merge(const Figures& o) {
  paidSpins += o.paidSpins;
  freeSpins += o.freeSpins;
  returns.merge(o.returns);
  stakes += o.stakes;
  lineWins += o.lineWins;
  scatterWins += o.scatterWins;
  bonusWins += o.bonusWins;
  freeSpinWins += o.freeSpinWins;
  largestWin = std::max(largestWin, o.largestWin);
  hits += o.hits;
  series += o.series;
  retriggers += o.retriggers;
  fills += o.fills;
  twoScatters += o.twoScatters;
  bonusGames += o.bonusGames;
  boosters += o.boosters;
  boostedSpins += o.boostedSpins;
  fiveWilds += o.fiveWilds;
  bigWins += o.bigWins;
  lineHits += o.lineHits;
  // Grows but never shrinks: merging 5 symbols into 3 adds two zero entries first, while merging 3
  // into 5 leaves the last two as they were.
  if (fiveOfAKind.size() < o.fiveOfAKind.size()) fiveOfAKind.resize(o.fiveOfAKind.size());
  for (size_t i = 0; i < o.fiveOfAKind.size(); ++i) fiveOfAKind[i] += o.fiveOfAKind[i];
  sessionSpins.insert(sessionSpins.end(), o.sessionSpins.begin(), o.sessionSpins.end());
  sessionsAtCap += o.sessionsAtCap;
}

}  // namespace sim
