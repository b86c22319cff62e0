#pragma once

#include <cstdint>

namespace game {

// What one spin may show, drawn once before the reels roll.
struct SpinPermissions {
  bool allowScatter = false;   // any number of scatters, one per reel
  bool allow2Scatter = false;  // up to two scatters
  bool allowWild = false;      // more than two wilds
  bool allowBonus = false;     // more than two bonus symbols
  bool allowOther = false;     // one Other symbol
  bool allowWin = false;       // line wins
  friend bool operator==(const SpinPermissions&, const SpinPermissions&) = default;
};

// The odds of the game: generous tables for a player's first 101 spins, lean ones after.
// `v` is a draw in [0, 1]; `totalSpin` counts the spins accepted before this one (-1 is the
// sentinel table); a running booster bans Other; five or more free spins left ban the
// scatter award, and the scatter permission makes the two-scatter one redundant.
SpinPermissions drawPermissions(float v, int32_t totalSpin, float timeCounter,
                                int32_t totalFreeSpins);

}  // namespace game
