// The expanding mystery symbol of free spins: which reels it fills, on symbol indices.
#include <algorithm>

#include "slot/outcome_core.h"

namespace game {

MysteryFill mysteryFill(const Window& window, int32_t indexRandom, const SymbolRules& rules) {
  MysteryFill fill;
  if (indexRandom == -1) return fill;
  auto shows = [&](const std::array<int32_t, 3>& reel) {
    return std::find(reel.begin(), reel.end(), indexRandom) != reel.end();
  };
  const auto reels = static_cast<int32_t>(std::count_if(window.begin(), window.end(), shows));
  // The symbol spreads only when it stands on as many reels as its fewest paying matches.
  if (reels < getColumn(rules, indexRandom)) return fill;
  int32_t scatters = 0;
  for (const auto& reel : window) scatters += static_cast<int32_t>(std::count(reel.begin(), reel.end(), rules.scatterIndex));
  fill.award = rules.scatterIndex >= 0 && scatters >= 3;
  fill.keepCheck = true;
  for (int32_t c = 0; c < 5; ++c) {
    const auto& reel = window[static_cast<size_t>(c)];
    if (!shows(reel)) continue;
    for (int32_t r = 0; r < 3; ++r)
      if (reel[static_cast<size_t>(r)] != indexRandom) fill.cells.push_back({c, r});
  }
  return fill;
}

Window applyFill(Window window, const MysteryFill& fill, int32_t indexRandom) {
  for (const auto& [reel, row] : fill.cells)
    window[static_cast<size_t>(reel)][static_cast<size_t>(row)] = indexRandom;
  return window;
}

}  // namespace game
