#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game {

// The symbols a payline visits, reel 0 to reel 4.
using LineCells = std::array<int32_t, 5>;

struct LineOutcome {
  int32_t symbol = -1;      // the symbol the line pays for
  int32_t count = 0;        // cells counted
  int32_t multiplier = 0;   // > 0 when the line wins
  bool fiveWilds = false;
  bool evaluated = true;    // false when expanding mode has no mystery symbol
  bool wins() const { return count >= 2 && multiplier >= 1; }
};

// Pay multiplier of `count` matches of `symbol`; 0 when the list holds no such element.
int32_t payFor(const std::vector<std::vector<int>>& pays, int32_t symbol, int32_t count);

// A run from the first reel: leading wilds count for the first other symbol, a scatter only
// ever counts as the line symbol in the first cell.
LineOutcome evaluateLineNormal(const LineCells& cells, int32_t wildIndex, int32_t scatterIndex,
                               const std::vector<std::vector<int>>& pays);

// Free spins with the mystery symbol spread over whole reels: every cell showing the mystery
// symbol or the wild counts, wherever it stands.
LineOutcome evaluateLineExpanding(const LineCells& cells, int32_t indexRandom, int32_t wildIndex,
                                  const std::vector<std::vector<int>>& pays);

}  // namespace game
