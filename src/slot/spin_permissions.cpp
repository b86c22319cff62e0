/*
 * Turns one draw into the permissions of a single spin: the spin count picks the table that sets
 * the flags, then the booster and the free spins left take some away.
 */
#include "slot/spin_permissions.h"

namespace game {

SpinPermissions drawPermissions(float v, int32_t totalSpin, float timeCounter,
                                int32_t totalFreeSpins) {
  SpinPermissions p;
  float winThreshold;
  if (totalSpin == -1) {
    if (v <= 0.10f) p.allowScatter = true;
    else if (v <= 0.25f) p.allowWild = true;
    else if (v <= 0.40f) p.allowBonus = true;
    else if (v <= 0.55f) p.allow2Scatter = true;
    else if (v <= 0.70f) p.allowOther = true;
    winThreshold = 0.70f;
  } else if (totalSpin <= 100) {
    // These flags are set independently and can overlap: 0.5 allows scatter, bonus and Other at
    // once, but no win.
    p.allowScatter = v <= 0.60f;
    p.allowWild = v >= 0.87f;
    p.allowBonus = v <= 0.60f;
    p.allow2Scatter = v >= 0.40f;
    p.allowOther = v <= 0.95f;
    winThreshold = 0.60f;
  } else {
    if (v <= 0.03f) p.allowScatter = true;
    else if (v <= 0.08f) p.allowWild = true;
    else if (v <= 0.13f) p.allowBonus = true;
    else if (v <= 0.18f) p.allow2Scatter = true;
    else if (v <= 0.23f) p.allowOther = true;
    winThreshold = 0.90f;
  }
  p.allowWin = v >= winThreshold;
  if (timeCounter > 0) p.allowOther = false;
  // From five free spins up, a drawn two-scatter permission stands.
  if (totalFreeSpins >= 5) {
    p.allowScatter = false;
  } else if (p.allowScatter) {
    p.allow2Scatter = false;
  }
  return p;
}

}  // namespace game
