// Kills the real game program with SIGKILL at random moments while it plays on its own, over
// and over on one data folder, and checks after every kill that the settings file is whole
// and holds a state the game really stored.
//
// How "really stored" is known: on the virtual clock the headless game is a function of its
// data, its seed and the commands it read, so the test plays the same commands again in this
// process, with a store that records every save instead of writing a file. The replay's dumps
// must match the ones the killed program printed, which shows the replay is the same game.
// The file left behind must then equal, key for key, one of the replay's saves, and not one
// from before the last dump the program printed (those it had already stored for good). A
// torn file does not parse; an invented, mixed or stale balance matches no save in that range;
// a save that went missing leaves the file behind the last dump.
//
// KILL_COUNT sets the number of kills (60, or 15 in a sanitized build, whose program starts
// several times slower); KILL_SEED repeats a run's choices, and every run prints its seed.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/driver.h"
#include "app/game_app.h"
#include "app/options.h"
#include "crash/game_process.h"
#include "crash/save_watch.h"
#include "platform/storage/file_settings_store.h"
#include "platform/storage/json.h"
#include "platform/ui/number_text.h"
#include "platform/storage/settings_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using crash_test::GameProcess;
using Clock = std::chrono::steady_clock;
using platform::Json;
using State = std::vector<platform::SettingEntry>;

int envInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

std::string describe(const State& state) {
  Json j = Json::object();
  for (auto& [key, value] : state) std::visit([&, k = key](auto& v) { j[k] = v; }, value);
  return j.dump();
}

int totalSpin(const State& state) {
  for (auto& [key, value] : state)
    if (key == "totalSpin") return std::get<int>(value);
  return 0;
}

double balance(const State& state) {
  for (auto& [key, value] : state)
    if (key == "mm") return platform::parseStoredBalance(std::get<std::string>(value));
  return 0;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// About half a minute on two cores either way.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultKills = 15;
#else
constexpr int kDefaultKills = 60;
#endif

constexpr const char* kWheelButton = "Canvas/WheelPanel/WheelSpinButton";

// What a launch starts with: the machine as stored, then SPIN held into auto play.
const std::vector<std::string> kOpening{"scene Game",         "dump",      "press SpinButton", "wait 2.1",
                                        "release SpinButton", "wait 0.25", "dump"};

// What to send after a dump: auto play runs by itself but for the reward wheel, which waits
// for its SPIN; then a quarter second more and the next dump.
std::vector<std::string> nextCommands(const std::string& dumpLine) {
  std::vector<std::string> next;
  const Json d = platform::parseJson(dumpLine).value_or(Json::object());
  if (d.value("wheel", Json::object()).value("open", false) &&
      d.value("buttons", Json::object()).value(kWheelButton, false))
    next.push_back("click WheelSpinButton");
  next.push_back("wait 0.25");
  next.push_back("dump");
  return next;
}

// One launch of the program, up to its end.
struct Launch {
  std::vector<std::string> commands;  // every line sent, in order
  std::vector<std::string> dumps;     // every whole line it printed
  int status = 0;                     // its wait status
  std::string failure;                // set when the launch went wrong before the kill
};

// When a launch dies. Most kills come while auto play runs, at any moment or aimed into a
// save; some come while the program is still starting (reading the store, building the scene).
enum class Moment { WhileStarting, AnyMoment, IntoASave };

// Splits off every whole line of `text`.
void takeLines(std::string& text, std::vector<std::string>& lines) {
  for (size_t nl; (nl = text.find('\n')) != std::string::npos; text.erase(0, nl + 1))
    lines.push_back(text.substr(0, nl));
}

// Starts the program and plays it, and kills it `delay` after the start (WhileStarting) or
// after auto play is on (AnyMoment); IntoASave waits on from there for the next step of a
// save and kills `jitter` later, so the kill lands before, inside or after the rename.
Launch launchAndKill(const fs::path& data, const fs::path& errors, uint64_t seed, Moment moment,
                     Clock::duration delay, std::chrono::microseconds jitter) {
  Launch l;
  crash_test::SaveWatch watch(data, platform::FileSettingsStore::kFileName);
  GameProcess game({SLOTS_PROGRAM, "--headless", "--offline", "--data-dir", data.string(), "--seed",
                    std::to_string(seed), "--script", "-"},
                   errors);
  if (!game.started()) {
    l.failure = "could not start " SLOTS_PROGRAM;
    return l;
  }
  auto send = [&](const std::vector<std::string>& lines) {
    std::string text;
    for (auto& line : lines) {
      l.commands.push_back(line);
      text += line + '\n';
    }
    game.send(text);
  };
  send(kOpening);

  const auto start = Clock::now();
  // However slow the build, a program that never gets to auto play fails the launch.
  const auto giveUp = start + std::chrono::seconds(30);
  // When to kill; with IntoASave, when to start waiting for a save, which comes within a
  // second in auto play (or the kill comes anyway).
  std::optional<Clock::time_point> killAt;
  if (moment == Moment::WhileStarting) killAt = start + delay;
  std::string partial;
  for (;;) {
    const auto now = Clock::now();
    const auto until = !killAt                       ? giveUp
                       : moment == Moment::IntoASave ? *killAt + std::chrono::seconds(1)
                                                     : *killAt;
    if (now >= until) {
      if (!killAt) l.failure = "the program never got to auto play";
      break;
    }
    const int timeoutMs = static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
    pollfd fds[2] = {{game.output(), POLLIN, 0}, {watch.fd(), POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) < 0 && errno != EINTR) {
      l.failure = std::string("poll: ") + std::strerror(errno);
      break;
    }
    if ((fds[1].revents & POLLIN) && watch.drain() && moment == Moment::IntoASave && killAt &&
        Clock::now() >= *killAt) {
      std::this_thread::sleep_for(jitter);
      break;
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      if (!game.read(partial)) {
        l.failure = "the program ended by itself";
        break;
      }
      const size_t before = l.dumps.size();
      takeLines(partial, l.dumps);
      for (size_t i = before; i < l.dumps.size(); ++i) {
        // The opening's second dump: auto play is on.
        if (i == 1 && !killAt) killAt = Clock::now() + delay;
        // One batch at a time, each sent on the dump that ended the one before.
        if (i >= 1) send(nextCommands(l.dumps[i]));
      }
    }
  }
  if (l.failure.empty() && game.ended()) l.failure = "the program ended by itself";
  l.status = game.kill();
  // What the program printed before it died is still in the pipe.
  while (game.read(partial)) {
  }
  takeLines(partial, l.dumps);
  return l;
}

// Keeps the settings in memory and records every save; the replay's stand-in for the file.
class RecordingStore final : public platform::SettingsStore {
 public:
  RecordingStore(const State& start, std::vector<State>& saves) : saves_(saves) {
    for (auto& [key, value] : start) {
      if (auto* n = std::get_if<int>(&value)) setInt(key, *n);
      if (auto* s = std::get_if<std::string>(&value)) setString(key, *s);
    }
  }

  [[nodiscard]] bool save() override {
    saves_.push_back(entries());
    return true;
  }

 private:
  std::vector<State>& saves_;
};

// The launch played again in this process from the state it started with, up to `dumps`
// dumps: which states the game stored, and after how many saves each dump was printed.
struct Replay {
  std::vector<State> states;             // the stored state at launch, then one per save
  std::vector<std::string> dumps;
  std::vector<size_t> statesAtDump;      // states.size() when each dump was printed
  std::string error;
};

Replay replay(const fs::path& folder, uint64_t seed, const State& start,
              const std::vector<std::string>& commands, size_t dumps) {
  Replay r;
  r.states.push_back(start);
  auto parsed = app::parseOptions({"--headless", "--offline", "--data-dir", folder.string(), "--seed",
                                   std::to_string(seed)});
  try {
    app::Game game(parsed.options, std::make_unique<RecordingStore>(start, r.states));
    std::ostringstream out;
    app::Driver driver(game.engine(), game.ui(), nullptr, out);
    int line = 0;
    for (const std::string& command : commands) {
      if (r.dumps.size() >= dumps) break;
      std::string error;
      if (!driver.runLine(command, ++line, error)) {
        r.error = "line " + std::to_string(line) + ": " + error;
        break;
      }
      if (command == "dump") {
        std::string text = out.str();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        r.dumps.push_back(text);
        r.statesAtDump.push_back(r.states.size());
        out.str("");
      }
    }
  } catch (const std::exception& e) {
    r.error = e.what();
  }
  return r;
}

// The settings file after a kill: whole as plain JSON (an object of texts and whole numbers
// with a balance), and read the same by the game's own store, which must not set it aside.
testing::AssertionResult readWhole(const fs::path& data, State& state) {
  const std::string text = readAll(data / platform::FileSettingsStore::kFileName);
  const Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object())
    return testing::AssertionFailure() << "not a JSON object: '" << text << "'";
  State raw;
  for (auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      raw.emplace_back(key, value.get<std::string>());
    } else if (value.is_number_integer()) {
      raw.emplace_back(key, value.get<int>());
    } else {
      return testing::AssertionFailure() << "'" << key << "' is neither a text nor a whole number: " << text;
    }
  }
  if (!doc.contains("mm") || !doc["mm"].is_string() || balance(raw) <= 0)
    return testing::AssertionFailure() << "no balance: " << text;
  platform::FileSettingsStore store(data);
  if (store.keptAside()) return testing::AssertionFailure() << "the store set the file aside: " << text;
  state = store.entries();
  if (state != raw)
    return testing::AssertionFailure() << "the store reads " << describe(state) << " from " << text;
  return testing::AssertionSuccess();
}

// The launch started from what the one before left: its first dump, before any spin, shows
// the stored balance and spin count.
testing::AssertionResult wentOnFrom(const State& stored, const Launch& l) {
  if (l.dumps.empty()) return testing::AssertionSuccess();  // killed before it showed anything
  const auto first = platform::parseJson(l.dumps[0]);
  if (!first) return testing::AssertionFailure() << "not a dump: " << l.dumps[0];
  const Json m = first->value("machine", Json::object());
  const Json money = m.value("money", Json()), spins = m.value("totalSpin", Json());
  if (money != balance(stored) || spins != totalSpin(stored))
    return testing::AssertionFailure() << "stored " << describe(stored) << ", but the game started with "
                                       << money << " coins and " << spins << " spins";
  return testing::AssertionSuccess();
}

// The state in the file is one the game stored during the launch, and not older than the
// state it had stored when it printed its last dump.
testing::AssertionResult storedByTheGame(const State& now, const Launch& l, const Replay& r) {
  if (!r.error.empty()) return testing::AssertionFailure() << "the replay failed: " << r.error;
  if (r.dumps.size() < l.dumps.size())
    return testing::AssertionFailure() << "the replay printed " << r.dumps.size() << " dumps, the game "
                                       << l.dumps.size();
  for (size_t i = 0; i < l.dumps.size(); ++i)
    if (l.dumps[i] != r.dumps[i])
      return testing::AssertionFailure() << "the replay is not the game that was killed, at dump " << i
                                         << ":\n" << l.dumps[i] << "\n" << r.dumps[i];
  const size_t from = l.dumps.empty() ? 0 : r.statesAtDump[l.dumps.size() - 1] - 1;
  for (size_t i = from; i < r.states.size(); ++i)
    if (r.states[i] == now) return testing::AssertionSuccess();
  auto failure = testing::AssertionFailure();
  failure << "the file holds " << describe(now)
          << ", not a state the game stored; from its last dump on it stored:";
  for (size_t i = from; i < r.states.size(); ++i) failure << "\n  " << describe(r.states[i]);
  return failure;
}

std::string tail(const std::string& text, size_t n = 2000) {
  return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

TEST(KilledAtRandom, TheSettingsFileAlwaysHoldsAStateTheGameStored) {
  const int kills = envInt("KILL_COUNT", kDefaultKills);
  const uint64_t seed = std::getenv("KILL_SEED") ? std::strtoull(std::getenv("KILL_SEED"), nullptr, 10)
                                                 : std::random_device{}();
  std::cout << "kill test: seed " << seed << " (KILL_SEED=" << seed << " repeats it), " << kills
            << " kills\n";
  std::mt19937_64 random(seed);
  crash_test::IgnoreSigpipe sigpipe;
  TempDir data, scratch;
  const fs::path errors = scratch.path() / "stderr.txt";
  const fs::path replayFolder = scratch.path() / "replay";
  const auto began = Clock::now();

  // Plenty of coins, so that auto play never runs dry or stops at the low-balance offer.
  State stored;
  {
    platform::FileSettingsStore store(data.path());
    store.setString("mm", "1000000000");
    ASSERT_TRUE(store.save());
    stored = store.entries();
  }

  int insideASave = 0, spinsAtStart = totalSpin(stored);
  for (int round = 1; round <= kills; ++round) {
    const uint64_t gameSeed = random();
    const int pick = std::uniform_int_distribution<int>(0, 6)(random);
    const Moment moment = pick == 0 ? Moment::WhileStarting
                          : pick <= 3 ? Moment::AnyMoment
                                      : Moment::IntoASave;
    const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random));
    const auto jitter = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 300)(random));
    const std::string which = "kill " + std::to_string(round) + " of " + std::to_string(kills) +
                              " (test seed " + std::to_string(seed) + ", game seed " +
                              std::to_string(gameSeed) + ")";
    SCOPED_TRACE(which);

    const Launch l = launchAndKill(data.path(), errors, gameSeed, moment, delay, jitter);
    // A program that dies of anything but this kill is a fault of its own.
    const bool diedOfTheKill = WIFSIGNALED(l.status) && WTERMSIG(l.status) == SIGKILL;
    ASSERT_TRUE(l.failure.empty() && diedOfTheKill)
        << (l.failure.empty() ? "the program did not die of the kill" : l.failure) << ", "
        << crash_test::describeStatus(l.status) << "; its errors:\n" << tail(readAll(errors));

    if (fs::exists(data.path() / platform::FileSettingsStore::kTempFileName)) ++insideASave;

    State now;
    ASSERT_TRUE(readWhole(data.path(), now));
    ASSERT_TRUE(wentOnFrom(stored, l));
    // The replay gets a folder of its own with the same device id, so it plays the same
    // game and leaves the data folder alone.
    fs::remove_all(replayFolder);
    fs::create_directories(replayFolder);
    if (fs::exists(data.path() / "device_id")) fs::copy(data.path() / "device_id", replayFolder);
    ASSERT_TRUE(storedByTheGame(now, l, replay(replayFolder, gameSeed, stored, l.commands, l.dumps.size() + 1)));
    EXPECT_GE(totalSpin(now), totalSpin(stored)) << "the spin count went back";
    stored = now;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  std::cout << "kill test: " << kills << " kills in " << seconds << " s, " << insideASave
            << " inside a save, spins " << spinsAtStart << " -> " << totalSpin(stored) << "\n";
  EXPECT_GT(totalSpin(stored), spinsAtStart) << "auto play never got going";
}

}  // namespace
