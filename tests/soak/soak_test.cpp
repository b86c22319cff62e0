#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/options.h"
#include "soak/random_player.h"
#include "support/temp_dir.h"

namespace {

// How much to play: SOAK_SESSIONS sessions per machine of SOAK_PRESSES commands each, with
// seeds from SOAK_SEED on. The defaults play each machine for a minute or two of a normal
// build's time; raise them to play longer.
struct Size {
  int sessions = 40;
  int presses = 1000;
  uint64_t firstSeed = 1;
};

Size sizeFromEnvironment() {
  Size s;
  auto read = [](const char* name, auto& into) {
    if (const char* v = std::getenv(name); v && *v) into = static_cast<std::decay_t<decltype(into)>>(std::stoull(v));
  };
  read("SOAK_SESSIONS", s.sessions);
  read("SOAK_PRESSES", s.presses);
  read("SOAK_SEED", s.firstSeed);
  return s;
}

// The scripts of failed sessions stay here (SOAK_OUTPUT_DIR, or a folder of this run under
// the temp folder); those of sessions that passed are removed.
std::filesystem::path outputDir() {
  if (const char* v = std::getenv("SOAK_OUTPUT_DIR"); v && *v) return v;
  return std::filesystem::temp_directory_path() / ("slots-soak-" + std::to_string(::getpid()));
}

class Soak : public ::testing::TestWithParam<int> {};

// Random presses of whatever is live, holds of SPIN, keys and waits, through the lobby to
// every machine and back, each session from a fresh player, every check after every frame.
TEST_P(Soak, RandomPlayKeepsTheGameRunningAndEveryCoinAccountedFor) {
  const Size size = sizeFromEnvironment();
  const std::string& machine = soak::machines()[static_cast<size_t>(GetParam())];
  const auto machineCount = static_cast<uint64_t>(soak::machines().size());
  const std::filesystem::path dir = outputDir();
  std::filesystem::create_directories(dir);
  const auto began = std::chrono::steady_clock::now();
  soak::SessionResult total;
  int failed = 0, quits = 0;
  for (int i = 0; i < size.sessions; ++i) {
    soak::SessionPlan plan;
    plan.machine = machine;
    plan.seed = size.firstSeed + machineCount * static_cast<uint64_t>(i) + static_cast<uint64_t>(GetParam());
    plan.presses = size.presses;
    plan.script = dir / (machine + "-seed" + std::to_string(plan.seed) + ".script");
    std::printf("soak: %s session %d, seed %llu\n", machine.c_str(), i + 1,
                static_cast<unsigned long long>(plan.seed));
    std::fflush(stdout);
    const soak::SessionResult r = soak::playSession(plan);
    total.presses += r.presses;
    total.frames += r.frames;
    total.spins += r.spins;
    total.evaluations += r.evaluations;
    total.visits += r.visits;
    total.wheelTurns += r.wheelTurns;
    total.freeSpins += r.freeSpins;
    total.offers += r.offers;
    total.rankings += r.rankings;
    total.typed += r.typed;
    total.picks += r.picks;
    quits += r.quit;
    if (r.failure.empty()) {
      std::filesystem::remove(plan.script);
      continue;
    }
    ++failed;
    ADD_FAILURE() << "random play on " << machine << " with seed " << plan.seed << " failed: " << r.failure
                  << "\n  script: " << plan.script.string()
                  << "\n  replay: " << soak::replayCommand(plan.seed, plan.script);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("soak: %s: %d sessions (%d failed, %d quit in the lobby), %d presses, %d frames (%.0f s of "
              "play), %d spins, %d evaluated, %d free, %d wheel turns, %d top-ups, %d scene visits, "
              "%d rankings opened, %d texts typed, %d pictures picked, in %.1f s\n",
              machine.c_str(), size.sessions, failed, quits, total.presses, total.frames,
              total.frames / 60.0, total.spins, total.evaluations, total.freeSpins, total.wheelTurns,
              total.offers, total.visits, total.rankings, total.typed, total.picks, seconds);
  std::error_code ec;
  std::filesystem::remove(dir, ec);  // only when empty: failed sessions keep their scripts
}

// One soak per machine, named after its scene.
INSTANTIATE_TEST_SUITE_P(Machines, Soak, ::testing::Range(0, static_cast<int>(soak::machines().size())),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return soak::machines()[static_cast<size_t>(p.param)];
                         });

// A session's script is the session: the program, given the same seed, plays it to the same
// game, so a failing seed can be replayed outside the test.
TEST(SoakScript, ReplaysInTheProgramToTheSameGame) {
  TempDir dir;
  for (const std::string& machine : soak::machines()) {
    SCOPED_TRACE(machine);
    soak::SessionPlan plan;
    plan.machine = machine;
    plan.seed = 4242;
    plan.presses = 250;
    plan.mayQuit = false;  // the program prints nothing after a quit
    plan.script = dir.path() / (machine + ".script");
    plan.keepPictures = true;  // the replay below picks them again
    const soak::SessionResult played = soak::playSession(plan);
    // A session whose check failed stops there, and so does its script: it replays all the
    // same. The soak above reports the failure itself.
    if (played.failure.empty()) {
      EXPECT_GT(played.spins, 0);
    }
    std::ofstream(plan.script, std::ios::app) << "dump\n";

    TempDir data;
    app::Options o;
    o.headless = o.offline = true;
    o.seed = plan.seed;
    o.dataDir = data.path().string();
    o.scriptFile = plan.script.string();
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(app::runGame(o, in, out, err), 0) << err.str();
    const std::string text = out.str();
    const auto replayed = platform::parseJson(text.substr(text.rfind('\n', text.size() - 2) + 1));
    ASSERT_TRUE(replayed) << text;
    // What the logs held since the last dump differs by design; the state may not.
    for (const char* key : {"scene", "labels", "buttons", "settings", "machine", "wheel"})
      EXPECT_EQ(replayed->value(key, platform::Json()), played.last.value(key, platform::Json())) << key;
  }
}

}  // namespace
