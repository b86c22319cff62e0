// What a frame costs to draw: real scenes from the shipped data, stepped on the virtual clock
// and drawn through the SDL renderer off screen (the offscreen video driver and SDL's
// software renderer) at 1280 x 720, one benchmark per phase of play. The time reported is the
// draw alone (building the draw list and rendering it), in the thread's CPU time; the
// counters add the simulation's share, the first frame (which meets every picture for the
// first time), the worst frame after it and how many pictures later frames still had to
// rasterise or read.
// RENDER_BENCH_SHOTS=DIR saves one picture of each phase there, to see what was drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/wheel_controller.h"
#include "platform/scene/animator.h"
#include "platform/engine.h"
#include "platform/net/fake_transport.h"
#include "platform/media/null_sound.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/ui/button.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/draw_list_builder.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace {

// The thread's own CPU time: other programs busy on the machine do not count in it.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The game as the program makes it, minus the network and the sound device, with a
// headless window whose renderer draws into a canvas-sized target.
struct Rig {
  std::unique_ptr<platform::SdlApp> app;
  std::unique_ptr<platform::Engine> engine;
  platform::ui::UiSystem ui;
  platform::DrawList list;

  explicit Rig(const std::string& scene) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::WindowOptions options;
    options.headless = true;
    std::string error;
    app = platform::SdlApp::create(options, &error);
    if (!app) throw std::runtime_error("no offscreen renderer: " + error);

    platform::EngineParts parts;
    parts.settings = std::make_unique<platform::MemorySettingsStore>();
    parts.transport = std::make_unique<platform::FakeTransport>();
    parts.soundBackend = [](const platform::FrameTime& t) {
      return std::make_unique<platform::NullSoundBackend>(t);
    };
    parts.text = std::make_unique<platform::SdlTextMetrics>();
    parts.assetsDir = SLOTS_SOURCE_DIR "/assets";
    parts.generatedAssetsDir = SLOTS_GENERATED_DIR;
    parts.seed = 3;
    engine = std::make_unique<platform::Engine>(std::move(parts));
    engine->beforeStep = [this](platform::Scene& s) { ui.handle(s, engine->input()); };
    game::registerScenes(engine->scenes());
    if (!engine->scenes().loadNow(scene)) throw std::runtime_error("no scene " + scene);
    engine->virtualFrame();
  }

  void draw() {
    platform::ui::buildDrawList(*engine->scenes().current(), list, engine->services().text);
    app->present(list);
  }
};

int32_t symbolNamed(const game::SlotMachine& m, const std::string& name) {
  const auto& pays = m.payTable->settingPays;
  for (size_t i = 0; i < pays.size(); ++i)
    if (pays[i].name == name) return static_cast<int32_t>(i);
  throw std::runtime_error("no symbol " + name);
}

// A phase: the scene it plays in, what sets it up and what keeps it going, called on every
// frame with the frame's number.
struct Phase {
  std::string scene;
  std::function<void(Rig&)> setUp = [](Rig&) {};
  std::function<void(Rig&, int)> keepUp = [](Rig&, int) {};
};

void runPhase(benchmark::State& state, const Phase& phase, const char* shotName) {
  Rig rig(phase.scene);
  phase.setUp(rig);
  double simulated = 0, worst = 0, total = 0;
  int frame = 0;
  auto made = [&] {
    const auto& s = rig.app->renderer().stats();
    return s.svgRasterisations + s.fileLoads;
  };
  // One frame of the phase: its simulation, then its drawing, whose time it returns.
  auto step = [&] {
    double start = cpuMs();
    phase.keepUp(rig, frame);
    rig.engine->virtualFrame();
    simulated += cpuMs() - start;
    start = cpuMs();
    rig.draw();
    ++frame;
    return cpuMs() - start;
  };
  // The scene's first frame makes every picture it may show: counted on its own, not in the
  // frames of play that follow it.
  const double first = step();
  simulated = 0;
  const int madeBefore = made();
  for (auto _ : state) {
    const double drawn = step();
    state.SetIterationTime(drawn / 1000);
    total += drawn;
    worst = std::max(worst, drawn);
  }
  const int madeAfterFirst = made() - madeBefore;
  if (const char* dir = std::getenv("RENDER_BENCH_SHOTS"))
    rig.app->saveScreenshot(std::string(dir) + "/" + shotName + ".png");
  const double frames = std::max(1, frame - 1);
  state.counters["draw_ms"] = total / frames;
  state.counters["sim_ms"] = simulated / frames;
  state.counters["first_ms"] = first;
  state.counters["worst_ms"] = worst;
  // Pictures rasterised or read after the first frame: each is work a frame waited for.
  state.counters["made_after_first"] = madeAfterFirst;
  // Subtrees composed into one picture and compositions of the still layer, over all frames.
  state.counters["composed"] = rig.app->renderer().stats().composedPictures;
  state.counters["layers"] = rig.app->renderer().stats().layerCompositions;
  // Frames drawn only where they changed, and the share of the output those redrew.
  const auto& stats = rig.app->renderer().stats();
  state.counters["partial"] = stats.partialDraws;
  state.counters["damaged_share"] =
      stats.partialDraws > 0 ? double(stats.damagedPixels) / (double(stats.partialDraws) * 1280 * 720) : 0;
}

game::SlotMachine& machine() {
  if (!game::SlotMachine::Instance) throw std::runtime_error("no machine");
  return *game::SlotMachine::Instance;
}

void BM_Lobby(benchmark::State& state) {
  Phase p{"Lobby"};
  p.setUp = [](Rig& rig) {
    // The calendar opens by itself on a new day; closed, the lobby shows its cards.
    if (rig.ui.clickByName(*rig.engine->scenes().current(), "DailyCloseButton")) rig.engine->advance(1);
  };
  runPhase(state, p, "lobby");
}

void BM_IdleMachine(benchmark::State& state) { runPhase(state, {"Game"}, "idle_machine"); }

void BM_MidSpin(benchmark::State& state) {
  Phase p{"Game"};
  p.setUp = [](Rig&) { machine().money = 1e15; };
  // A spin every 2 s keeps the reels rolling for most frames.
  p.keepUp = [](Rig&, int frame) {
    if (frame % 120 != 0) return;
    machine().isInput = true;
    machine().Spin();
  };
  runPhase(state, p, "mid_spin");
}

void BM_CoinStream(benchmark::State& state) {
  Phase p{"Game"};
  p.keepUp = [](Rig&, int frame) {
    if (frame % 60 == 0) machine().TweenMoney(machine().money + 1000);
  };
  runPhase(state, p, "coin_stream");
}

void BM_FiveWildsBurst(benchmark::State& state) {
  Phase p{"Game"};
  p.keepUp = [](Rig&, int frame) {
    if (frame % 600 == 0) machine().FiveWildsStep();
  };
  runPhase(state, p, "five_wilds");
}

void BM_BigWinPanel(benchmark::State& state) {
  Phase p{"Game"};
  // Three cherries on the middle line at 2,000,000 a line pay 10,000,000: the big-win panel
  // counts up from 2 s to 6 s; a new win every 7 s keeps it open.
  p.keepUp = [](Rig&, int frame) {
    if (frame % 420 != 0) return;
    game::SlotMachine& m = machine();
    m.lanes = 1;
    m.betIndex = 5;
    m.SetBet();
    m.inRisk = false;
    const int32_t a = symbolNamed(m, "cherry"), b = symbolNamed(m, "lemon"), c = symbolNamed(m, "orange");
    const int32_t window[5][3] = {{b, a, c}, {c, a, b}, {b, a, c}, {c, b, c}, {b, c, b}};
    for (size_t reel = 0; reel < 5; ++reel)
      for (size_t row = 0; row < 3; ++row) m.lineList[reel]->items[2 + row]->SetTileType(window[reel][row]);
    m.FindMatch(0, 2);
  };
  runPhase(state, p, "big_win");
}

void BM_WheelTurning(benchmark::State& state) {
  Phase p{"Game"};
  // Turns the wheel again as soon as it stands, and opens it again once it has closed.
  p.keepUp = [](Rig&, int) {
    game::WheelController& w = *game::WheelController::Instance;
    const std::string shown = w.animator->currentState();
    if (shown == "Hidden")
      w.OpenWheel();
    else if (shown == "Shown" && w.spinBut->interactable())
      w.Wheel();
  };
  runPhase(state, p, "wheel");
}

// Ten seconds of play per phase, the same frames on every run.
constexpr int kFrames = 600;
BENCHMARK(BM_Lobby)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMachine)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidSpin)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoinStream)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveWildsBurst)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigWinPanel)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelTurning)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
