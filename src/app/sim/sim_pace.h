#pragma once

#include <cstdint>

namespace sim {

// What of a spin decides how long it holds the machine.
struct PaceInput {
  int32_t anticipations = 0;  // landings of reels 0 to 3 that set the later reels rolling on
  bool fillAward = false;     // the mystery fill found three scatters and awarded spins first
  int32_t filledCells = 0;    // cells the mystery symbol turned
  double continuationDelay = 0;
  bool bigWin = false;        // the count-up panel (a big win or a series' total) holds play
  bool wheel = false;
  double wheelTurn = 0;       // seconds the wheel turns
  bool chests = false;
  int32_t chestPicks = 0;
  bool newSeries = false;     // the mystery card flickers before the series may start
};

// Seconds from a spin's start to its evaluation and to the start of the next spin.
struct SpinTimes {
  double evaluation = 0;
  double next = 0;
};

// The pace of a player on automatic play who opens a feature's panel the moment it asks:
// the game's own timings (reel steps of 0.05 s, the closing waits, the continuation delay,
// the 1-s restart, the wheel's turn, the chests' 3-s end). A booster's two minutes cover as
// many spins as this pace fits in them.
SpinTimes autoPlayTimes(const PaceInput& in);

}  // namespace sim
