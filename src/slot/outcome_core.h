#pragma once

// The rules that decide a spin's window, as plain functions of plain state and the outcome
// engine, with no scene behind them: the normal-symbol draw, the strip cell a reel draws, the
// landing rules of each reel and the mystery fill of a free spin. The evaluation of the
// window (lines, scatters, bonus, Other, five wilds), its pays and the continuation delay
// are in evaluation/window_rules.h, which includes this header; a simulator includes that
// one. SlotMachine calls the same functions and applies what they return to its tiles,
// sounds and effects.
//
// A spin draws on the outcome engine in this order: the permissions (one value()), then for
// each reel 0 to 4 its three window cells, rows 0 to 2 (drawStripCell), followed at once
// by the re-draws of that reel's landing rules (changeResult). Nothing else in a spin
// draws on it; a free-spin series' mystery symbol is drawn by its card after the
// evaluation that awarded it (13 randomType draws, the last one kept).

#include <array>
#include <cstdint>
#include <vector>

#include "slot/pay_data.h"
#include "slot/spin_permissions.h"

namespace platform {
class Random;
}

namespace game {

struct MachineData;
struct SettingPay;

// The 5 x 3 window of symbol indices, by reel then row (row 0 on top).
using Window = std::array<std::array<int32_t, 3>, 5>;

// A machine's symbols as its rules see them: each symbol's role and pays, the special
// indices (the last symbol of each special style) and the normal symbols in list order.
struct SymbolRules {
  std::vector<TyleStyle> styles;         // by symbol index
  std::vector<std::vector<int>> pays;    // tylePay by symbol index
  std::vector<int32_t> normals;          // indices of style Normal, in list order
  int32_t scatterIndex = -1;
  int32_t wildIndex = -1;
  int32_t bonusIndex = -1;
  int32_t otherIndex = -1;

  int32_t totalSymbols() const { return static_cast<int32_t>(styles.size()); }
  static SymbolRules of(const std::vector<SettingPay>& settingPays);
  static SymbolRules of(const MachineData& data);
};

// A symbol chosen uniformly among the normal ones (one draw).
int32_t randomType(const SymbolRules& rules, platform::Random& random);

// The fewest matching cells that pay for `index`; 3 when none does or the index is unknown.
int32_t getColumn(const SymbolRules& rules, int32_t index);

// The symbol of a cell entering the strip of `reel` (one draw): any symbol, except that the
// outer reels 0 and 4 never draw the last one of the list.
int32_t drawStripCell(int32_t reel, int32_t totalSymbols, platform::Random& random);

// What the landing rules carry from one reel's landing to the next within a spin.
struct LandingState {
  SpinPermissions permissions;
  int32_t sScatter = 0;         // scatters counted (and sounded) so far
  int32_t sOther = 0;           // Other symbols met so far
  int32_t indexRandom = -1;     // the series' mystery symbol, -1 outside free spins
  std::vector<int32_t> result;  // the landed reels' cells, reel by reel, rows 0 to 2

  // A new spin with these permissions: the counters start again.
  static LandingState begin(const SpinPermissions& p, int32_t indexRandom);
  // The same on this state, keeping the result's room.
  void restart(const SpinPermissions& p, int32_t mystery);
};

// Something the machine does while a reel lands, in the order it happens.
struct LandingEvent {
  enum class Kind {
    ScatterSound,  // a scatter was counted: play clip number `scatter` (clamp to the clips)
    Anticipation,  // two scatters have sounded: the later reels roll on
  };
  Kind kind = Kind::ScatterSound;
  int32_t scatter = 0;
  friend bool operator==(const LandingEvent&, const LandingEvent&) = default;
};

struct LandingOutcome {
  std::array<int32_t, 3> cells{};  // the reel's window, rows 0 to 2, after the rules
  std::vector<LandingEvent> events;
};

// The landing rules of reel `column` (0 to 4) showing `cells`: one scatter per reel, the
// first Other symbol only, no wild on reels 0 to 2 and no match between reels 0 and 1 of a
// spin that may not win, wilds to the middle row, and the spin-wide limits of scatters,
// wilds and bonus symbols. Re-draws change only this reel's cells. Appends the cells to
// `state.result` (a new result starts at column 0).
LandingOutcome changeResult(int32_t column, std::array<int32_t, 3> cells, LandingState& state,
                            const SymbolRules& rules, platform::Random& random);

// The expanding mystery symbol of a free spin, once all five reels have landed.
struct MysteryFill {
  bool keepCheck = false;  // the window is evaluated in the expanding mode
  bool award = false;      // three or more scatters: ten more free spins before the fill
  // The cells that turn into the mystery symbol, in the order they turn: reel by reel,
  // rows 0 to 2; each takes 0.25 s.
  std::vector<std::array<int32_t, 2>> cells;  // {reel, row}
};

// Whether the mystery symbol `indexRandom` shows on enough reels to fill them (as many as
// its fewest paying matches); no draws.
MysteryFill mysteryFill(const Window& window, int32_t indexRandom, const SymbolRules& rules);
// The window with the fill applied.
Window applyFill(Window window, const MysteryFill& fill, int32_t indexRandom);

// The whole shaping of one spin from its permissions, as the reels land in order.
struct ShapedSpin {
  SpinPermissions permissions;
  Window landed{};    // after the landing rules, before the mystery fill
  MysteryFill fill;
  Window window{};    // what the evaluation reads
  std::array<std::vector<LandingEvent>, 5> events;  // by reel
};

// What a spin's shaping reads from the machine before the reels roll.
struct SpinState {
  int32_t totalSpin = 0;       // spins accepted before this one; -1 is the sentinel table
  float timeCounter = 0;       // booster time left
  int32_t totalFreeSpins = 0;  // free spins still to play
  int32_t indexRandom = -1;    // the series' mystery symbol
};

// Draws the permissions and the five reels in the order the game does and shapes them.
ShapedSpin shapeSpin(const SpinState& state, const SymbolRules& rules, platform::Random& random);

}  // namespace game
