/*
 * Scores one payline without keeping any state: the normal rule counts a run from the first reel,
 * the expanding rule counts matches anywhere, and both get their multiplier from payFor().
 */
#include "evaluation/line_rules.h"

#include <algorithm>

namespace game {

int32_t payFor(const std::vector<std::vector<int>>& pays, int32_t symbol, int32_t count) {
  if (symbol < 0 || static_cast<size_t>(symbol) >= pays.size() || count < 1) return 0;
  const auto& row = pays[static_cast<size_t>(symbol)];
  // Element 0 is the pay for one match, so count 3 reads element 2; a row too short pays 0.
  return static_cast<size_t>(count - 1) < row.size() ? row[static_cast<size_t>(count - 1)] : 0;
}

LineOutcome evaluateLineNormal(const LineCells& cells, int32_t wildIndex, int32_t scatterIndex,
                               const std::vector<std::vector<int>>& pays) {
  LineOutcome out;
  out.fiveWilds = std::all_of(cells.begin(), cells.end(), [&](int32_t c) { return c == wildIndex; });
  // Stays the wild when all five cells are wild.
  out.symbol = wildIndex;
  for (int32_t c : cells) {
    if (c != wildIndex) {
      out.symbol = c;
      break;
    }
  }
  out.count = 1;
  for (size_t i = 1; i < cells.size(); ++i) {
    const int32_t c = cells[i];
    // With wild 0 and scatter 9, {0, 5, 0, 5, 3} counts 4 of symbol 5, while {0, 9, 9, 9, 9} stops
    // at count 1 and pays nothing.
    if (c == scatterIndex || (c != out.symbol && c != wildIndex)) break;
    ++out.count;
  }
  if (out.count >= 2) out.multiplier = payFor(pays, out.symbol, out.count);
  return out;
}

LineOutcome evaluateLineExpanding(const LineCells& cells, int32_t indexRandom, int32_t wildIndex,
                                  const std::vector<std::vector<int>>& pays) {
  LineOutcome out;
  if (indexRandom < 0) {
    out.evaluated = false;
    return out;
  }
  out.symbol = indexRandom;
  out.count = static_cast<int32_t>(std::count_if(cells.begin(), cells.end(), [&](int32_t c) {
    return c == indexRandom || c == wildIndex;
  }));
  out.fiveWilds = indexRandom == wildIndex &&
                  std::all_of(cells.begin(), cells.end(), [&](int32_t c) { return c == wildIndex; });
  if (out.count >= 2) out.multiplier = payFor(pays, indexRandom, out.count);
  return out;
}

}  // namespace game
