// The landing rules of one reel and the shaping of a whole spin, on symbol indices.
#include <algorithm>

#include "platform/random.h"
#include "slot/outcome_core.h"

namespace game {

LandingState LandingState::begin(const SpinPermissions& p, int32_t indexRandom) {
  LandingState s;
  s.restart(p, indexRandom);
  return s;
}

void LandingState::restart(const SpinPermissions& p, int32_t mystery) {
  permissions = p;
  sScatter = 0;
  sOther = 0;
  indexRandom = mystery;
  result.clear();
  result.reserve(15);
}

LandingOutcome changeResult(int32_t column, std::array<int32_t, 3> cells, LandingState& state,
                            const SymbolRules& rules, platform::Random& random) {
  const SpinPermissions& p = state.permissions;
  const int32_t wild = rules.wildIndex, scatter = rules.scatterIndex;
  // A re-draw gives a normal symbol; without one the cell keeps what it shows.
  auto redraw = [&](int32_t& cell) {
    if (const int32_t s = randomType(rules, random); s >= 0) cell = s;
  };
  LandingOutcome out;

  // A reel keeps only its first scatter, and a spin only its first Other symbol, when the
  // spin allows one at all.
  bool reelScatter = false;
  for (int32_t& c : cells) {
    if (c == scatter) {
      if (reelScatter) {
        redraw(c);
      } else {
        reelScatter = true;
      }
    }
    if (c == rules.otherIndex) {
      ++state.sOther;
      if (!p.allowOther || state.sOther >= 2) redraw(c);
    }
  }
  if (column == 0) state.result.clear();
  // A spin that may not win shows no wild on the first three reels ...
  if (column <= 2 && !p.allowWin) {
    for (int32_t& c : cells)
      if (c == wild) redraw(c);
  }
  // ... and its second reel shares no symbol with the first, so no line opens with a match
  // (the mystery symbol of free spins aside).
  if (column == 1 && !p.allowWin && state.indexRandom == -1 && state.result.size() >= 3) {
    // The candidates are counted and the drawn one found in place, so a spin allocates nothing.
    const auto first3 = state.result.begin() + 3;
    auto candidate = [&](int32_t s) { return std::find(state.result.begin(), first3, s) == first3; };
    const auto count = static_cast<int>(std::count_if(rules.normals.begin(), rules.normals.end(), candidate));
    if (count > 0) {
      for (int32_t& c : cells) {
        int pick = random.range(0, count);
        for (int32_t s : rules.normals)
          if (candidate(s) && pick-- == 0) {
            c = s;
            break;
          }
      }
    }
  }
  // A wild only ever stands in the middle row, one per reel.
  const bool topWild = cells[0] == wild;
  const bool bottomWild = cells[2] == wild;
  if (topWild) {
    redraw(cells[0]);
    cells[1] = wild;
  }
  if (bottomWild) {
    redraw(cells[2]);
    cells[1] = wild;
  }

  // From here on the reel's cells are the last three of the result: the spin-wide counts
  // read every landed cell, and their re-draws change only the landing reel.
  const size_t first = state.result.size();
  state.result.insert(state.result.end(), cells.begin(), cells.end());
  auto firstOnReel = [&](int32_t symbol) -> int32_t* {
    for (size_t r = first; r < first + 3; ++r)
      if (state.result[r] == symbol) return &state.result[r];
    return nullptr;
  };
  bool anticipation = false;
  int32_t w = 0, s = 0, b = 0;
  for (size_t i = 0; i < state.result.size(); ++i) {
    const int32_t sym = state.result[i];
    // More than two wilds need their permission.
    if (sym == wild) {
      ++w;
      if (w >= 3 && !p.allowWild)
        if (int32_t* c = firstOnReel(wild)) redraw(*c);
    }
    // One scatter in a spin without a scatter permission, two with the two-scatter one.
    if (sym == scatter) {
      const int32_t next = s + 1;
      if (!p.allow2Scatter) {
        int32_t* c = firstOnReel(scatter);
        if (!p.allowScatter && next >= 2 && c) {
          redraw(*c);
        } else {
          s = next;
        }
      } else {
        s = next;
        if (s > 2)
          if (int32_t* c = firstOnReel(scatter)) {
            redraw(*c);
            --s;
          }
      }
      if (s > state.sScatter) {
        out.events.push_back({LandingEvent::Kind::ScatterSound, state.sScatter});
        ++state.sScatter;
      }
    }
    // Two scatters sounded: the later reels roll on in anticipation of a third.
    if (state.sScatter >= 2 && !anticipation) {
      anticipation = true;
      out.events.push_back({LandingEvent::Kind::Anticipation, state.sScatter});
    }
    // More than two bonus symbols need their permission.
    if (sym == rules.bonusIndex) {
      ++b;
      if (b >= 3 && !p.allowBonus)
        if (int32_t* c = firstOnReel(rules.bonusIndex)) redraw(*c);
    }
  }
  std::copy(state.result.begin() + static_cast<std::ptrdiff_t>(first), state.result.end(), out.cells.begin());
  return out;
}

ShapedSpin shapeSpin(const SpinState& state, const SymbolRules& rules, platform::Random& random) {
  ShapedSpin spin;
  const float v = random.value();
  spin.permissions = drawPermissions(v, state.totalSpin, state.timeCounter, state.totalFreeSpins);
  // One landing state per thread, reused: its result keeps its room from spin to spin.
  thread_local LandingState landing;
  landing.restart(spin.permissions, state.indexRandom);
  const int32_t n = rules.totalSymbols();
  for (int32_t c = 0; c < 5; ++c) {
    std::array<int32_t, 3> cells{};
    for (int32_t& cell : cells) cell = drawStripCell(c, n, random);
    LandingOutcome o = changeResult(c, cells, landing, rules, random);
    spin.landed[static_cast<size_t>(c)] = o.cells;
    spin.events[static_cast<size_t>(c)] = std::move(o.events);
  }
  spin.fill = mysteryFill(spin.landed, state.indexRandom, rules);
  spin.window = applyFill(spin.landed, spin.fill, state.indexRandom);
  return spin;
}

}  // namespace game
