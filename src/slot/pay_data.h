#pragma once

#include <array>
#include <cstdint>

namespace game {

// Rules shared by every machine.
struct PayData {
  static constexpr int32_t totalFreeSpins = 10;
  // Seconds a highlighted cell stays animated; also a pacing unit of the win presentation.
  static constexpr float timeShowChoise = 5;
  // Paylines: line k visits window row line[k][c] on reel c (row 0 is the top row).
  static constexpr std::array<std::array<int32_t, 5>, 9> line{{
      {1, 1, 1, 1, 1},
      {0, 0, 0, 0, 0},
      {2, 2, 2, 2, 2},
      {0, 1, 2, 1, 0},
      {2, 1, 0, 1, 2},
      {0, 0, 1, 2, 2},
      {2, 2, 1, 0, 0},
      {1, 0, 0, 0, 1},
      {1, 2, 2, 2, 1},
  }};
  static constexpr int32_t lineCount = static_cast<int32_t>(line.size());
  // Bet per line, in coins.
  static constexpr std::array<uint64_t, 11> betline{50000,    100000,   200000,   500000,
                                                    1000000,  2000000,  5000000,  10000000,
                                                    20000000, 50000000, 100000000};
  static constexpr int32_t betSteps = static_cast<int32_t>(betline.size());
};

// The role of a symbol.
enum class TyleStyle : int32_t { Normal = 0, Scatter = 1, Wild = 2, Bonus = 3, Other = 4 };

}  // namespace game
