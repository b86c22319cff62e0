#pragma once

#include <cstdint>

namespace platform {
class Random;
}

namespace game {

// The odds and prizes of the chest game, from the machine's file.
struct ChestRules {
  // A tap finds an empty chest when its draw in [0, 1] is below this.
  float emptyChance = 0.25f;
  // The smallest prize in line bets and the largest in total bets of the current bet.
  double prizeMinLineBets = 1;
  double prizeMaxTotalBets = 1;
};

// What one tap finds: a prize in whole coins, or 0 for an empty chest. The prize is drawn
// evenly between its two bounds, both reachable, and truncated; a prize too large for 32 bits
// is held at the largest one.
int32_t drawChestPrize(const ChestRules& rules, platform::Random& random, double lineBet, int32_t lanes);

}  // namespace game
