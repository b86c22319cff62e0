// The simulator plays what the game plays: a fresh player's first 200 spins on every machine,
// played headless by the real program, give the same permissions, windows, winning lines,
// free spins and balance in the simulator seeded the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "app/sim/sim_machine.h"
#include "platform/random.h"
#include "slot/machine_data.h"
#include "support/temp_dir.h"
#include "tests/sim/live_player.h"

namespace {

using platform::Json;

constexpr int kSpins = 200;
constexpr uint64_t kSeed = 20261224;
// A balance that never runs short, so no stake is fitted and no offer opens.
constexpr double kBalance = 1e14;
// Polls a spin may take at most (features included) before the player gives up.
constexpr int kPollsPerSpin = 200;

// What the game showed of one spin just after its evaluation.
struct GameSpin {
  Json machine;  // the dump's machine state
};

// Finds the interactable button whose path ends in "/" + name.
bool live(const Json& buttons, const std::string& name) {
  for (auto it = buttons.begin(); it != buttons.end(); ++it)
    if (it.key().ends_with("/" + name) && it.value() == true) return true;
  return false;
}

// A player at the machine: presses SPIN whenever it is live, turns the wheel and opens
// chests one by one as soon as they may be pressed, but never while a new series' mystery
// card is still choosing (so the card's draws come before the bonus game's, as the simulator
// draws them). Looks at the machine every 0.9 s, often enough to see each spin between its
// evaluation and the next spin's start (at least 1 s later).
class Player {
 public:
  Player(std::string scene, testing_support::DumpReader& reader) : reader_(reader) {
    queue_ = {"setting mm 100000000000000", "scene " + std::move(scene), "wait 0.5",
              "seed " + std::to_string(kSeed), "dump"};
  }

  std::optional<std::string> next() {
    if (queue_.empty()) {
      if (!look()) return std::nullopt;
    }
    std::string command = queue_.front();
    queue_.pop_front();
    return command;
  }

  const std::vector<GameSpin>& spins() const { return spins_; }
  const std::string& problem() const { return problem_; }

 private:
  bool look() {
    if (spins_.size() >= static_cast<size_t>(kSpins)) return false;
    if (++polls_ > kPollsPerSpin * kSpins) {
      problem_ = "the player gave up after " + std::to_string(polls_) + " looks";
      return false;
    }
    const std::optional<Json>& dump = reader_.last();
    if (!dump || !dump->contains("machine")) {
      problem_ = "no machine in the dump";
      return false;
    }
    const Json& m = (*dump)["machine"];
    const int evaluations = m["evaluations"];
    if (evaluations > seen_ + 1) {
      problem_ = "spin " + std::to_string(seen_ + 1) + " went by unseen";
      return false;
    }
    if (evaluations == seen_ + 1) {
      seen_ = evaluations;
      spins_.push_back({m});
    }
    const Json& buttons = (*dump)["buttons"];
    const bool choosing = m["choosingMystery"];
    std::string press;
    if (!choosing && live(buttons, "WheelSpinButton")) press = "WheelSpinButton";
    for (int c = 0; press.empty() && !choosing && c < 5; ++c)
      if (live(buttons, "Chest" + std::to_string(c))) press = "Chest" + std::to_string(c);
    if (press.empty() && live(buttons, "SpinButton")) press = "SpinButton";
    if (!press.empty()) queue_.push_back("click " + press);
    queue_.push_back("wait 0.9");
    queue_.push_back("dump");
    return true;
  }

  testing_support::DumpReader& reader_;
  std::deque<std::string> queue_;
  std::vector<GameSpin> spins_;
  std::string problem_;
  int seen_ = 0;
  int polls_ = 0;
};

std::vector<GameSpin> playHeadless(const std::string& scene) {
  TempDir data;
  testing_support::DumpReader reader;
  Player player(scene, reader);
  testing_support::LiveCommands commands([&] { return player.next(); });
  std::istream in(&commands);
  std::ostream out(&reader);
  std::ostringstream err;
  auto parsed = app::parseOptions(
      {"--headless", "--offline", "--no-ads", "--data-dir", data.path().string(), "--script", "-"});
  EXPECT_EQ(parsed.error, "");
  const int code = app::runGame(parsed.options, in, out, err);
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_EQ(player.problem(), "");
  return player.spins();
}

Json window(const game::Window& w) {
  Json j = Json::array();
  for (const auto& reel : w) j.push_back(reel);
  return j;
}

Json permissions(const game::SpinPermissions& p) {
  return {{"allowWin", p.allowWin},     {"allowWild", p.allowWild},         {"allowScatter", p.allowScatter},
          {"allow2Scatter", p.allow2Scatter}, {"allowBonus", p.allowBonus}, {"allowOther", p.allowOther}};
}

Json gamePermissions(const Json& m) {
  return {{"allowWin", m["allowWin"]},         {"allowWild", m["allowWild"]},
          {"allowScatter", m["allowScatter"]}, {"allow2Scatter", m["allow2Scatter"]},
          {"allowBonus", m["allowBonus"]},     {"allowOther", m["allowOther"]}};
}

std::vector<std::filesystem::path> machineFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(SLOTS_SOURCE_DIR "/assets/machines"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Agreement, AFreshPlayersFirstSpinsAreTheSameInTheSimulatorAndTheGame) {
  const std::filesystem::path assets = SLOTS_SOURCE_DIR "/assets";
  struct {
    int freeSpins = 0, fills = 0, wheels = 0, chests = 0, boosters = 0, twoScatters = 0;
  } met;
  for (const auto& file : machineFiles()) {
    const game::MachineData data = game::loadMachineData(file, assets);
    SCOPED_TRACE(data.scene);
    const std::vector<GameSpin> played = playHeadless(data.scene);
    ASSERT_EQ(played.size(), static_cast<size_t>(kSpins));

    const sim::SimRules rules = sim::SimRules::of(data);
    platform::Random random(kSeed);
    sim::SimMachine machine(rules, random, data.startBet, 9, 0);
    double money = kBalance;
    for (int k = 0; k < kSpins; ++k) {
      SCOPED_TRACE("spin " + std::to_string(k + 1));
      const Json& g = played[static_cast<size_t>(k)].machine;
      // A booster lasts two minutes of the game's clock, and how many spins fit in them is
      // the player's pace; the sim takes the game's clock in the one form the rules read it.
      machine.forceBooster(!g["allowOther"].get<bool>());
      const sim::SpinRecord& r = machine.spin();
      money += r.shownWin() - r.stake;
      ASSERT_EQ(permissions(r.permissions), gamePermissions(g));
      ASSERT_EQ(window(r.window), g["window"]);
      std::vector<int> lines, symbols, counts;
      for (const game::LineWin& w : machine.evaluation().wins) {
        lines.push_back(w.line);
        symbols.push_back(w.symbol);
        counts.push_back(w.count);
      }
      ASSERT_EQ(Json(lines), g["bingoList"]);
      ASSERT_EQ(Json(symbols), g["typeList"]);
      ASSERT_EQ(Json(counts), g["countList"]);
      ASSERT_EQ(r.filled, g["keepCheck"].get<bool>());
      ASSERT_EQ(machine.totalFreeSpins(), g["totalFreeSpins"].get<int>());
      ASSERT_EQ(money, g["money"].get<double>());
      // The bonus game pays after the evaluation, before the next spin.
      money += r.bonusWin;
      met.freeSpins += r.freeSpin;
      met.fills += r.filled;
      met.wheels += r.wheelSector >= 0;
      met.chests += r.bonusGame && r.wheelSector < 0;
      met.boosters += r.boosterStarted;
      met.twoScatters += r.scatterWin > 0;
    }
  }
  // The machines met every feature the two could disagree on.
  EXPECT_GT(met.freeSpins, 0);
  EXPECT_GT(met.fills, 0);
  EXPECT_GT(met.wheels, 0);
  EXPECT_GT(met.chests, 0);
  EXPECT_GT(met.boosters, 0);
  EXPECT_GT(met.twoScatters, 0);
}

}  // namespace
