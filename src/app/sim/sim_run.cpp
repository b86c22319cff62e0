/*
 * Plays a machine's paid spins and balance runs across threads and sums the figures. runMachine
 * gives each thread its own Figures; the thread plays its share through playOnce, then its balance
 * runs, and the parts are merged once the threads are joined. While they run, the threads write
 * only two atomic counters in common. Seeds come from the run's seed and an index, not from
 * timing, which keeps a run repeatable.
 */
#include "app/sim/sim_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "app/sim/sim_progress.h"
#include "platform/random.h"

namespace sim {

namespace {

// The last spin count of the new-player odds.
constexpr int32_t kLastNewPlayerSpin = 100;
// Paid spins between two updates of the shared progress count.
constexpr uint64_t kProgressStep = 4096;

// One step of SplitMix64: neighbouring inputs, such as thread indices 1 and 2, come out as
// unrelated seeds.
uint64_t splitMix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

bool newPlayerOdds(int32_t fromSpin) { return fromSpin >= 0 && fromSpin <= kLastNewPlayerSpin; }

// The win sums keep paid and free spins apart, but the event counts further down take both.
void addSpin(const SpinRecord& r, Figures& f) {
  if (r.freeSpin) {
    ++f.freeSpins;
    f.freeSpinWins += r.totalWin();
  } else {
    f.lineWins += r.lineWin;
    f.scatterWins += r.scatterWin;
    f.bonusWins += r.bonusWin;
  }
  if (r.scatterWin > 0) ++f.twoScatters;
  if (r.winningLines > 0) ++f.lineHits;
  if (r.newSeries) ++f.series;
  if (r.freeSpinsAward && !r.newSeries) ++f.retriggers;
  if (r.filled) ++f.fills;
  if (r.bonusGame) ++f.bonusGames;
  if (r.boosterStarted) ++f.boosters;
  if (r.boosterRunning) ++f.boostedSpins;
  if (r.fiveWilds) ++f.fiveWilds;
  if (r.bigWin) ++f.bigWins;
  for (int32_t i = 0; i < r.fiveOfAKindCount; ++i) ++f.fiveOfAKind[static_cast<size_t>(r.fiveOfAKind[static_cast<size_t>(i)])];
}

// The counts by symbol must get their size here, as addSpin indexes them directly.
Figures emptyFigures(const SimRules& rules) {
  Figures f;
  f.fiveOfAKind.assign(static_cast<size_t>(rules.symbols.totalSymbols()), 0);
  return f;
}

void playShare(const SimRules& rules, const RunConfig& c, int32_t thread, uint64_t share, Figures& f,
               std::atomic<uint64_t>& done) {
  platform::Random random(threadSeed(c.seed, thread));
  std::optional<SimMachine> m;
  m.emplace(rules, random, c.betIndex, c.lanes, c.fromSpin);
  const bool restart = newPlayerOdds(c.fromSpin);
  uint64_t unreported = 0;
  for (uint64_t i = 0; i < share; ++i) {
    playOnce(*m, f);
    // Tested between plays, so a series that runs past count 100 ends first. The new player
    // carries on with the same engine; reseeding it would repeat the same spins.
    if (restart && m->totalSpin() > kLastNewPlayerSpin) m.emplace(rules, random, c.betIndex, c.lanes, c.fromSpin);
    if (++unreported == kProgressStep) {
      done += unreported;
      unreported = 0;
    }
  }
  done += unreported;
}

void playSessions(const SimRules& rules, const RunConfig& c, int32_t thread, Figures& f) {
  // Of 4 threads, thread 1 plays runs 1, 5, 9 and so on. A run's seed depends on its index, not on
  // the thread that plays it.
  for (uint64_t s = static_cast<uint64_t>(thread); s < c.sessions; s += static_cast<uint64_t>(c.threads)) {
    platform::Random random(sessionSeed(c.seed, s));
    SimMachine m(rules, random, c.betIndex, c.lanes, c.fromSpin);
    // Takes the figures playOnce adds to and is then dropped, so balance runs stay out of the
    // paid-spin figures.
    Figures scratch = emptyFigures(rules);
    double money = c.startingBalance;
    uint64_t spins = 0;
    while (spins < c.sessionCap && money >= m.totalBet()) {
      money += playOnce(m, scratch) - m.totalBet();
      ++spins;
    }
    f.sessionSpins.push_back(static_cast<double>(spins));
    if (spins >= c.sessionCap) ++f.sessionsAtCap;
  }
}

}  // namespace

uint64_t sessionsFor(uint64_t spins) { return std::clamp<uint64_t>(spins / 1000, 20, 1000); }

uint64_t threadSeed(uint64_t seed, int32_t index) {
  if (index == 0) return seed;
  return splitMix(seed ^ splitMix(static_cast<uint64_t>(index)));
}

// The seed is mixed before the index is added; otherwise seed 1 with index 1 would equal seed 2
// with index 0.
uint64_t sessionSeed(uint64_t seed, uint64_t index) { return splitMix(splitMix(seed + 0x5e55) + index); }

double playOnce(SimMachine& m, Figures& f) {
  const SpinRecord& paid = m.spin();
  ++f.paidSpins;
  f.stakes += paid.stake;
  // Copied because spin() returns a reference to the machine's one record, which the series' spins
  // overwrite.
  const double stake = paid.stake;
  double won = paid.totalWin();
  addSpin(paid, f);
  while (m.inSeries()) {
    const SpinRecord& r = m.spin();
    won += r.totalWin();
    addSpin(r, f);
  }
  f.returns.add(stake > 0 ? won / stake : 0);
  if (won > 0) ++f.hits;
  f.largestWin = std::max(f.largestWin, won);
  return won;
}

Figures runMachine(const SimRules& rules, const RunConfig& c, ProgressBar* progress) {
  const auto threads = static_cast<size_t>(std::max(1, c.threads));
  std::vector<Figures> parts(threads, emptyFigures(rules));
  std::atomic<uint64_t> done{0};
  std::atomic<size_t> finished{0};
  auto work = [&](size_t t) {
    // 10 spins on 3 threads split as 4, 3 and 3.
    const uint64_t share = c.spins / threads + (t < c.spins % threads ? 1 : 0);
    playShare(rules, c, static_cast<int32_t>(t), share, parts[t], done);
    playSessions(rules, c, static_cast<int32_t>(t), parts[t]);
    ++finished;
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work, t);
  if (progress) {
    // The calling thread only draws the bar; thread 0's share plays beside it.
    std::thread first(work, 0);
    // The bar counts paid spins only, so it can stand full while balance runs still play; finished
    // ends the wait.
    while (finished < threads) {
      progress->show(done);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    first.join();
  } else {
    work(0);
  }
  for (auto& t : pool) t.join();
  // Merging in thread order keeps the floating-point sums the same from run to run.
  Figures all = emptyFigures(rules);
  for (const Figures& p : parts) all.merge(p);
  return all;
}

}  // namespace sim
