// The simulator's speed: one machine's spins on one thread and on every core, beside the cost
// of the parts of a spin alone (the shaping of the window and its evaluation).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "app/sim/sim_machine.h"
#include "app/sim/sim_run.h"
#include "evaluation/window_rules.h"
#include "platform/random.h"
#include "slot/machine_data.h"

// Every allocation of the program is counted, so the spin loop can show it makes none.
namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Past the new-player odds: the figures a machine is tuned by.
constexpr int32_t kRegular = 101;

const sim::SimRules& rules() {
  static const sim::SimRules r = sim::SimRules::of(
      game::loadMachineData(SLOTS_SOURCE_DIR "/assets/machines/Game.json", SLOTS_SOURCE_DIR "/assets"));
  return r;
}

// One game spin after another (free spins included), as the run's inner loop plays them.
void BM_SimSpin(benchmark::State& state) {
  platform::Random random(7);
  sim::SimMachine m(rules(), random, 0, 9, static_cast<int32_t>(state.range(0)));
  const uint64_t before = allocations;
  for (auto _ : state) benchmark::DoNotOptimize(m.spin().lineWin);
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs/spin"] = static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimSpin)->Arg(kRegular)->ArgName("fromSpin");

// A whole run of paid spins (with their series and the balance runs) on `threads` threads;
// items are paid spins.
void BM_SimRun(benchmark::State& state) {
  sim::RunConfig c;
  c.spins = 400000;
  c.fromSpin = kRegular;
  c.threads = static_cast<int32_t>(state.range(0));
  c.sessions = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sim::runMachine(rules(), c).returns.mean());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.spins));
}
BENCHMARK(BM_SimRun)
    ->Arg(1)
    ->Arg(static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency())))
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The shaping of a spin's window alone: its permission, fifteen cells and the landing rules.
void BM_ShapeSpin(benchmark::State& state) {
  platform::Random random(7);
  game::SpinState s;
  s.totalSpin = kRegular;
  for (auto _ : state) benchmark::DoNotOptimize(game::shapeSpin(s, rules().symbols, random).window);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShapeSpin);

// The evaluation of a window alone, nine lines, with wins on three of them.
void BM_EvaluateWindow(benchmark::State& state) {
  const game::Window w{{{0, 0, 0}, {0, 9, 0}, {0, 0, 2}, {1, 9, 3}, {5, 5, 5}}};
  for (auto _ : state) benchmark::DoNotOptimize(game::evaluateWindow(w, 9, false, -1, rules().symbols).lineTotal);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateWindow);

// The evaluation of a window that wins nothing, the common case.
void BM_EvaluateWindowNoWin(benchmark::State& state) {
  const game::Window w{{{1, 0, 2}, {2, 3, 1}, {3, 0, 3}, {4, 4, 4}, {5, 5, 5}}};
  for (auto _ : state) benchmark::DoNotOptimize(game::evaluateWindow(w, 9, false, -1, rules().symbols).lineTotal);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateWindowNoWin);

}  // namespace

BENCHMARK_MAIN();
