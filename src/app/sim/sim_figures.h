#pragma once

#include <cstdint>
#include <vector>

#include "app/sim/sim_stats.h"

namespace sim {

// Everything a run counts on one machine. A play is a paid spin with all it starts (its
// free-spin series, its bonus game); the return of a play is its coins over its stake.
struct Figures {
  uint64_t paidSpins = 0;
  uint64_t freeSpins = 0;
  Moments returns;  // per play, in stakes
  double stakes = 0;
  // Coins won, by where they came from: the paid spins' lines, scatters and bonus games, and
  // everything won during free spins.
  double lineWins = 0;
  double scatterWins = 0;
  double bonusWins = 0;
  double freeSpinWins = 0;
  double largestWin = 0;  // coins of the best play
  uint64_t hits = 0;      // plays that won anything
  uint64_t series = 0;          // free-spin series started
  uint64_t retriggers = 0;      // awards during a series
  uint64_t fills = 0;           // spins the mystery symbol filled
  uint64_t twoScatters = 0;     // two-scatter pays
  uint64_t bonusGames = 0;      // wheel turns or chest games
  uint64_t boosters = 0;
  uint64_t boostedSpins = 0;    // spins drawn while a booster ran
  uint64_t fiveWilds = 0;       // jackpot claims
  uint64_t bigWins = 0;
  uint64_t lineHits = 0;        // spins with a winning line
  std::vector<uint64_t> fiveOfAKind;  // by symbol
  // The balance runs: paid spins each fresh balance lasted, and how many were still going
  // at the cap.
  std::vector<double> sessionSpins;
  uint64_t sessionsAtCap = 0;

  void merge(const Figures& other);
};

}  // namespace sim
