// The slot machine's costs: one frame of a slot scene while its reels roll, and the
// evaluation of a full window on nine lines.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine.h"
#include "platform/net/fake_transport.h"
#include "platform/media/null_sound.h"
#include "platform/storage/settings_store.h"
#include "scenes/scenes.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace {

std::unique_ptr<platform::Engine> slotEngine() {
  platform::EngineParts parts;
  parts.settings = std::make_unique<platform::MemorySettingsStore>();
  parts.transport = std::make_unique<platform::FakeTransport>();
  parts.soundBackend = [](const platform::FrameTime& t) {
    return std::make_unique<platform::NullSoundBackend>(t);
  };
  parts.assetsDir = SLOTS_SOURCE_DIR "/assets";
  parts.seed = 3;
  auto engine = std::make_unique<platform::Engine>(std::move(parts));
  game::registerScenes(engine->scenes());
  engine->scenes().loadNow("Game");
  engine->virtualFrame();
  return engine;
}

void BM_SlotFrameMidSpin(benchmark::State& state) {
  auto engine = slotEngine();
  auto* m = game::SlotMachine::Instance;
  m->money = 1e15;  // never runs short
  int frame = 0;
  for (auto _ : state) {
    // A new spin every 3 s keeps the reels rolling for most frames.
    if (frame++ % 180 == 0) {
      m->isInput = true;
      m->Spin();
    }
    engine->virtualFrame();
  }
}
BENCHMARK(BM_SlotFrameMidSpin);

void BM_FindMatchNineLines(benchmark::State& state) {
  auto engine = slotEngine();
  auto* m = game::SlotMachine::Instance;
  m->money = 1e15;
  // A window with wins on several lines: cherries across the middle and top rows.
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 3; ++r) m->lineList[static_cast<size_t>(c)]->items[static_cast<size_t>(2 + r)]->SetTileType(r == 2 ? c : 0);
  for (auto _ : state) {
    m->FindMatch(0, 2);
    benchmark::DoNotOptimize(m->bingoList.data());
    state.PauseTiming();
    engine->virtualFrame();  // drop what the evaluation scheduled
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FindMatchNineLines);

}  // namespace

BENCHMARK_MAIN();
