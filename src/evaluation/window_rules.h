#pragma once

// The evaluation of a landed window as plain functions: the window scan, the paylines in
// play, the spin's pays and how long play waits before it goes on. No draws. The rules
// that shape the window are in slot/outcome_core.h (included here).

#include <cstdint>
#include <vector>

#include "slot/outcome_core.h"

namespace game {

// One winning payline.
struct LineWin {
  int32_t line = 0;        // payline index
  int32_t symbol = 0;      // the symbol it pays for
  int32_t count = 0;       // cells counted, 2 to 5
  int32_t multiplier = 0;  // times the bet per line
  friend bool operator==(const LineWin&, const LineWin&) = default;
};

// What a window shows, whatever the stake.
struct WindowEvaluation {
  int32_t scatters = 0;     // anywhere in the window
  int32_t totalBonus = 0;   // bonus symbols anywhere in the window
  int32_t others = 0;       // Other symbols anywhere in the window
  std::vector<LineWin> wins;  // in ascending line order
  double lineTotal = 0;     // the winning lines' multipliers added up
  bool fiveWilds = false;   // a line in play shows five wilds: the jackpot is claimed
};

// Scans the window and evaluates lines 0 to lanes - 1: a run from the first reel with wilds
// (normal mode), or every mystery and wild cell of the line (expanding mode, `keepCheck`).
WindowEvaluation evaluateWindow(const Window& window, int32_t lanes, bool keepCheck,
                                int32_t indexRandom, const SymbolRules& rules);

// The coins of one evaluated spin.
struct SpinPay {
  double stake = 0;       // charged: totalBet, or 0 for a free spin
  double lineWin = 0;     // lineTotal x bet per line
  double scatterWin = 0;  // two scatters pay twice the stake
  bool freeSpinsAward = false;  // three or more scatters award ten free spins
  double shownWin() const { return lineWin + scatterWin; }
};

// `totalFreeSpins` is the count before this spin's own free spin is used.
SpinPay spinPay(const WindowEvaluation& e, double bet, double totalBet, int32_t totalFreeSpins);

// Whether the shown win `lastWin` is presented as a big win. `totalFreeSpins` is the count
// after the spin (its own free spin used, any award added); `showTotalWin` is set when the
// spin ended a series, whose total is then presented whatever it is.
bool isBigWin(const WindowEvaluation& e, double lastWin, double totalBet, int32_t totalFreeSpins,
              bool showTotalWin);

// Seconds before play goes on after an evaluation that is not presented as a big win:
// `boosters` panels started, `lastWin` the shown win.
double continuationDelay(const WindowEvaluation& e, int32_t boosters, double lastWin);

}  // namespace game
