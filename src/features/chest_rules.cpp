/*
 * Settles a chest tap with one draw for empty or full, then a second for the prize.
 */
#include "features/chest_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/random.h"

namespace game {

int32_t drawChestPrize(const ChestRules& rules, platform::Random& random, double lineBet, int32_t lanes) {
  const float r = random.value();
  if (r < rules.emptyChance) return 0;
  const auto low = static_cast<float>(lineBet * rules.prizeMinLineBets);
  const auto high = static_cast<float>(lineBet * lanes * rules.prizeMaxTotalBets);
  const double prize = std::trunc(static_cast<double>(random.range(low, high)));
  // The clamp works on doubles because converting one beyond the int32_t range is undefined.
  return static_cast<int32_t>(std::clamp(prize, 0.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace game
