#pragma once

#include <vector>

#include "slot/outcome_core.h"

namespace testing_support {

// Symbols laid out as the machine "Game" lists them, for the plain outcome rules: eight
// normals A to H, scatter, wild, bonus, Other, and a ninth normal Z last. Every symbol
// pays 5, 15 and 50 for three, four and five; B pays 2 for two already.
struct PlainSymbols {
  static constexpr int32_t A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6, H = 7, S = 8, W = 9,
                           X = 10, O = 11, Z = 12;

  static game::SymbolRules make() {
    using game::TyleStyle;
    game::SymbolRules r;
    for (int32_t i = 0; i <= Z; ++i) {
      TyleStyle style = TyleStyle::Normal;
      if (i == S) style = TyleStyle::Scatter;
      if (i == W) style = TyleStyle::Wild;
      if (i == X) style = TyleStyle::Bonus;
      if (i == O) style = TyleStyle::Other;
      r.styles.push_back(style);
      r.pays.push_back(i == B ? std::vector<int>{0, 2, 5, 15, 50} : std::vector<int>{0, 0, 5, 15, 50});
      if (style == TyleStyle::Normal) r.normals.push_back(i);
    }
    r.scatterIndex = S;
    r.wildIndex = W;
    r.bonusIndex = X;
    r.otherIndex = O;
    return r;
  }
};

}  // namespace testing_support
