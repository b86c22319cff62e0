// The symbol list as the outcome rules read it, and the three draws that pick symbols.
#include <cstddef>

#include "platform/random.h"
#include "slot/machine_data.h"
#include "slot/outcome_core.h"
#include "slot/setting_pay.h"

namespace game {

namespace {
template <class Symbols, class StyleOf, class PaysOf>
SymbolRules collect(const Symbols& symbols, StyleOf styleOf, PaysOf paysOf) {
  SymbolRules r;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    const TyleStyle style = styleOf(symbols[i]);
    r.styles.push_back(style);
    r.pays.push_back(paysOf(symbols[i]));
    // The last entry of each special style is the one the rules know.
    switch (style) {
      case TyleStyle::Normal: r.normals.push_back(index); break;
      case TyleStyle::Scatter: r.scatterIndex = index; break;
      case TyleStyle::Wild: r.wildIndex = index; break;
      case TyleStyle::Bonus: r.bonusIndex = index; break;
      case TyleStyle::Other: r.otherIndex = index; break;
    }
  }
  return r;
}
}  // namespace

SymbolRules SymbolRules::of(const std::vector<SettingPay>& settingPays) {
  return collect(
      settingPays, [](const SettingPay& p) { return p.tyleStyle; },
      [](const SettingPay& p) { return p.tylePay; });
}

SymbolRules SymbolRules::of(const MachineData& data) {
  return collect(
      data.symbols, [](const SymbolData& s) { return s.style; },
      [](const SymbolData& s) { return s.pays; });
}

int32_t randomType(const SymbolRules& rules, platform::Random& random) {
  const int pick = random.range(0, static_cast<int>(rules.normals.size()));
  // Valid machine data always has normal symbols; without them the cell is left as it is.
  if (pick < 0 || static_cast<size_t>(pick) >= rules.normals.size()) return -1;
  return rules.normals[static_cast<size_t>(pick)];
}

int32_t getColumn(const SymbolRules& rules, int32_t index) {
  if (index < 0 || index >= rules.totalSymbols()) return 3;
  const auto& pays = rules.pays[static_cast<size_t>(index)];
  for (size_t n = 0; n < pays.size(); ++n)
    if (pays[n] > 0) return static_cast<int32_t>(n) + 1;
  return 3;
}

int32_t drawStripCell(int32_t reel, int32_t totalSymbols, platform::Random& random) {
  const int32_t range = (reel == 0 || reel == 4) ? totalSymbols - 1 : totalSymbols;
  return random.range(0, range);
}

}  // namespace game
