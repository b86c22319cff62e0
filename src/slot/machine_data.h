#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/chest_rules.h"
#include "features/wheel_reward.h"
#include "platform/storage/json.h"
#include "platform/math.h"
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

// Where a machine sits in the lobby and how its card looks there.
struct LobbyData {
  int place = 0;          // 1 is the leftmost card; the places run 1 to the number of machines
  std::string card;       // the framed card picture, 300 x 400 with an empty name plate
  std::string artFolder;  // the machine's pictures, which the lobby preloads
};

// The faces of the reward wheel: two that alternate under the small prizes, one under the
// middle prizes and one under the largest, where the yellow label must stand out.
struct WheelColours {
  platform::Color small1, small2, middle, large;
};

// One machine as its designer describes it in assets/machines/<scene>.json.
struct MachineData {
  std::filesystem::path file;
  std::string scene;   // "Game", "Game2", ...; the file is named after it
  std::string gameID;  // names the machine's jackpot pool and leaderboard on the server
  std::string title;   // shown to the player
  LobbyData lobby;
  int startBet = 0;  // the starting index into the bet ladder
  bool isAuto = false;
  std::vector<SymbolData> symbols;
  std::vector<RuleData> rules;
  std::vector<FeatureData> features;
  std::vector<std::string> backgrounds;
  std::map<std::string, std::vector<std::string>> sounds;  // role -> clip names
  BonusGame bonusGame = BonusGame::Wheel;
  std::vector<WheelReward> wheel;  // the reward wheel's sectors in wheel order
  WheelColours wheelColours;       // read with the sectors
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
