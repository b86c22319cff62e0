#pragma once

#include <cstdint>

#include "app/sim/sim_figures.h"
#include "app/sim/sim_machine.h"

namespace sim {

class ProgressBar;

// One machine's run: the paid spins and the balance runs, and how the work is split.
struct RunConfig {
  uint64_t spins = 1000000;   // paid spins
  int32_t fromSpin = 0;       // the spin count a player starts at
  uint64_t seed = 1;
  int32_t betIndex = 0;
  int32_t lanes = 9;
  int32_t threads = 1;
  uint64_t sessions = 1000;      // fresh balances played until they cannot pay the stake
  uint64_t sessionCap = 100000;  // paid spins after which a balance run is stopped
  double startingBalance = 6000000;
};

// The balance runs a run of `spins` paid spins makes: one per thousand spins, 20 to 1,000.
uint64_t sessionsFor(uint64_t spins);

// Thread `index`'s seed: the run's seed itself for thread 0 (so one thread plays what the
// game plays for that seed), a mix of both for the others.
uint64_t threadSeed(uint64_t seed, int32_t index);
// The seed of balance run `index`, apart from the threads' seeds.
uint64_t sessionSeed(uint64_t seed, uint64_t index);

// Plays `config.spins` paid spins, split over the threads in a fixed way (thread t plays its
// share from its own engine), and the balance runs. A player who starts within the new-player
// odds (spin count 0 to 100) is replaced by a fresh one once the count passes 100, so the
// figures stay those of the new-player odds; other players play on. The same rules and
// config give the same figures. `progress`, when given, is kept up to date from this thread.
Figures runMachine(const SimRules& rules, const RunConfig& config, ProgressBar* progress = nullptr);

// One play on `m`: a paid spin and the series it starts, added to `f`. Returns the play's
// coins won.
double playOnce(SimMachine& m, Figures& f);

}  // namespace sim
