#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/chest_rules.h"
#include "features/wheel_reward.h"
#include "platform/json.h"
#include "slot/pay_data.h"

namespace game {

// A machine file that cannot be played; the message names the file and the fault.
class MachineDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SymbolData {
  std::string name;
  std::string sprite;   // picture path under the assets folder, without extension
  TyleStyle style = TyleStyle::Normal;
  std::string frames;   // frame-sequence folder of the highlighted cell
  std::string effect;   // effect template name, may be empty
  std::string sound;    // clip name played with a winning line, may be empty
  std::vector<int> pays;
};

struct RuleData {
  std::string sprite;
  std::string description;
};

struct FeatureData {
  TyleStyle style = TyleStyle::Normal;
  std::string description;
};

// Which panel three bonus symbols open.
enum class BonusGame { Wheel, Chest };

// The chest game's texts and rules.
struct ChestData {
  std::string title;      // over the chests
  std::string hint;       // under the title while the game is on
  std::string emptyText;  // on an empty chest
  std::string totalText;  // the caption of the running total
  ChestRules rules;
};

// One machine as its designer describes it in assets/machines/<scene>.json.
struct MachineData {
  std::filesystem::path file;
  std::string scene;   // "Game", "Game2", "Game3"
  std::string gameID;  // names the machine's jackpot pool and leaderboard on the server
  std::string title;   // shown to the player
  int startBet = 0;
  bool isAuto = false;
  std::vector<SymbolData> symbols;
  std::vector<RuleData> rules;
  std::vector<FeatureData> features;
  std::vector<std::string> backgrounds;
  std::map<std::string, std::vector<std::string>> sounds;  // role -> clip names
  BonusGame bonusGame = BonusGame::Wheel;
  std::vector<WheelReward> wheel;  // the reward wheel's sectors in wheel order
  std::optional<ChestData> chest;  // the chest game, on a machine that has one
  platform::Json raw;  // the whole file, for the feature sections read elsewhere
};

const char* styleName(TyleStyle s);

// Reads and checks a machine file. Pictures are looked for under `assetsRoot` as .svg or .png.
MachineData loadMachineData(const std::filesystem::path& file,
                            const std::filesystem::path& assetsRoot);
// Checks data already read; throws MachineDataError.
void validateMachineData(const MachineData& data, const std::filesystem::path& assetsRoot);

}  // namespace game
