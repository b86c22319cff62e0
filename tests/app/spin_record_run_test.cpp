#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "platform/storage/json.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::Json;

constexpr int kSpins = 300;
constexpr uint64_t kSeed = 20261224;
// Enough coins for every spin at the starting bet, so the record is of the rules alone.
constexpr const char* kBalance = "1000000000000";
// Virtual seconds a player waits for something to press before the run is called stuck.
constexpr double kStuckAfter = 600;

fs::path recordDir() { return fs::path(SLOTS_SOURCE_DIR) / "tests/app/spin_records"; }

// Every machine the game ships, by scene name, from its data files.
std::vector<std::string> shippedMachines() {
  std::vector<std::string> scenes;
  for (const auto& entry : fs::directory_iterator(fs::path(SLOTS_SOURCE_DIR) / "assets/machines")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    if (auto j = platform::parseJson(text.str()); j && j->contains("scene"))
      scenes.push_back((*j)["scene"].get<std::string>());
  }
  std::sort(scenes.begin(), scenes.end());
  return scenes;
}

// The program's standard output, handed on a line at a time.
class LineSink : public std::streambuf {
 public:
  explicit LineSink(std::function<void(const std::string&)> onLine) : onLine_(std::move(onLine)) {}

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') {
      onLine_(line_);
      line_.clear();
    } else {
      line_ += traits_type::to_char_type(c);
    }
    return c;
  }

 private:
  std::function<void(const std::string&)> onLine_;
  std::string line_;
};

// What one evaluated spin left on the machine, as the record keeps it.
std::string recordLine(const Json& machine) {
  Json lines = Json::array();
  const auto& bingo = machine["bingoList"];
  for (size_t i = 0; i < bingo.size(); ++i)
    lines.push_back({bingo[i], machine["typeList"][i], machine["countList"][i]});
  Json r = {{"spin", machine["evaluations"]},
            {"window", machine["window"]},
            {"lines", lines},
            {"keepCheck", machine["keepCheck"]},
            {"lastWin", machine["lastWin"]},
            {"money", machine["money"]},
            {"freeSpins", machine["totalFreeSpins"]},
            {"mystery", machine["indexRandom"]}};
  return r.dump();
}

// Plays a machine from the program's standard input as a player would: after every dump it
// spins when the spin button is live, spins the reward wheel and opens chests when their
// game is up, and otherwise waits a quarter of a second. It writes down each spin's
// evaluation the first time a dump shows it; the window stays until the next spin starts,
// at least a second later, so no evaluation goes by unseen.
class Player : public std::streambuf {
 public:
  Player(std::string scene, int spins) : scene_(std::move(scene)), spins_(spins) {}

  void seen(const std::string& line) {
    if (auto j = platform::parseJson(line); j && j->contains("machine")) {
      last_ = *j;
      fresh_ = true;
    }
  }
  const std::vector<std::string>& record() const { return record_; }
  const std::string& stuck() const { return stuck_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    pending_ = next();
    if (pending_.empty()) return traits_type::eof();
    setg(pending_.data(), pending_.data(), pending_.data() + pending_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string next() {
    if (!started_) {
      started_ = true;
      return "setting mm " + std::string(kBalance) + "\nscene " + scene_ + "\nwait 0.5\ndump\n";
    }
    if (!fresh_) return "";  // the last command failed: nothing more to say
    fresh_ = false;
    const Json& m = last_["machine"];
    if (m["evaluations"].get<int>() > static_cast<int>(record_.size())) {
      record_.push_back(recordLine(m));
      idle_ = 0;
    }
    if (static_cast<int>(record_.size()) >= spins_) return "";
    if ((idle_ += 0.25) > kStuckAfter) {
      stuck_ = "nothing to press for " + std::to_string(kStuckAfter) + " s after spin " +
               std::to_string(record_.size()) + ": " + last_["buttons"].dump();
      return "";
    }
    const std::string press = choice(m);
    return (press.empty() ? "" : "click " + press + "\n") + "wait 0.25\ndump\n";
  }

  // The button a player presses now, or none.
  std::string choice(const Json& m) const {
    std::string spin;
    for (const auto& [path, live] : last_["buttons"].items()) {
      if (!live.get<bool>()) continue;
      const std::string name = path.substr(path.rfind('/') + 1);
      if (name == "WheelSpinButton" || path.find("/Chests/Chest") != std::string::npos) return name;
      if (name == "SpinButton" && !m["inFlight"].get<bool>()) spin = name;
    }
    return spin;
  }

  std::string scene_;
  int spins_;
  Json last_;
  bool started_ = false, fresh_ = false;
  double idle_ = 0;
  std::string pending_, stuck_;
  std::vector<std::string> record_;
};

// Plays `spins` spins of `scene` in the program from a fresh data folder.
std::vector<std::string> playRecord(const std::string& scene, int spins, std::string& failure) {
  TempDir data;
  app::Options o;
  o.headless = true;
  o.offline = true;
  o.noAds = true;
  o.seed = kSeed;
  o.dataDir = data.path().string();
  o.scriptFile = "-";
  Player player(scene, spins);
  LineSink sink([&](const std::string& line) { player.seen(line); });
  std::istream in(&player);
  std::ostream out(&sink);
  std::ostringstream err;
  const int code = app::runGame(o, in, out, err);
  failure = player.stuck();
  if (code != 0) failure += "the program ended with " + std::to_string(code) + ": " + err.str();
  return player.record();
}

std::vector<std::string> readLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The windows, line wins, shown wins and balances of the first 300 spins of every machine,
// played through the program from one seed, are the ones recorded under spin_records/.
// Running the test with SLOTS_WRITE_SPIN_RECORDS=1 writes the records afresh instead.
TEST(SpinRecordRun, SeededSpinsOfEveryMachineReplayTheirRecord) {
  const bool write = std::getenv("SLOTS_WRITE_SPIN_RECORDS") != nullptr;
  const auto machines = shippedMachines();
  ASSERT_FALSE(machines.empty());
  for (const std::string& scene : machines) {
    SCOPED_TRACE(scene);
    const fs::path file = recordDir() / (scene + ".jsonl");
    if (!write && !fs::exists(file)) {
      ADD_FAILURE() << "no recorded spins for " << scene << " (" << file.filename().string()
                    << "); run with SLOTS_WRITE_SPIN_RECORDS=1 to record them";
      continue;
    }
    std::string failure;
    const auto played = playRecord(scene, kSpins, failure);
    EXPECT_EQ(failure, "");
    ASSERT_EQ(played.size(), static_cast<size_t>(kSpins));
    if (write) {
      fs::create_directories(recordDir());
      std::ofstream outFile(file);
      for (const auto& line : played) outFile << line << '\n';
      continue;
    }
    const auto recorded = readLines(file);
    ASSERT_EQ(recorded.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i)
      if (played[i] != recorded[i]) {
        ADD_FAILURE() << "spin " << i + 1 << " differs\n  recorded: " << recorded[i]
                      << "\n  played:   " << played[i];
        break;
      }
  }
}

}  // namespace
