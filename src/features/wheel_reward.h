#pragma once

#include <cstdint>
#include <string>

namespace game {

// One prize: a wheel sector, or a day of the daily calendar.
struct WheelReward {
  std::string Name;    // the label shown
  int32_t Reward = 0;  // coins, at least 0
};

}  // namespace game
