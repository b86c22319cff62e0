#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "features/wheel_reward.h"

namespace game {

// One day of the daily calendar as the data file gives it: the reward (its name is printed
// on the day's tile), the large picture shown while it is the current day and the picture
// of the day count.
struct DailyDay {
  WheelReward reward;
  std::string picture;       // "art/daily/day1", no extension
  std::string countPicture;  // "art/daily/count1"
};

// Reads the calendar's days, in day order, from a file shaped like
// {"days": [{"name": "100,000", "reward": 100000, "picture": "...", "count": "..."}, ...]}.
// The file ships with the game, so a broken one is a fault of the build: a missing file,
// bad JSON, no days, more than can be counted, a day without its name or pictures, or a
// reward that is not a whole number from 0 to the 32-bit maximum throws runtime_error,
// naming the file and the day.
std::vector<DailyDay> loadDailyRewards(const std::filesystem::path& file);

}  // namespace game
