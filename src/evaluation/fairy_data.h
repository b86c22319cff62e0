#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace game {

struct MachineData;

// One character of the wild show as the machine file describes it.
struct FairyCharacterData {
  std::string name;    // its node in the scene
  std::string frames;  // the frame sequence it plays
  platform::Vec2 size;  // drawn size, canvas pixels
  float speed = 0;      // seconds one flight takes
  // Waypoints in reel cells from the reel window's centre, y up ({-2, 1} is the top-left
  // cell). Point 0 is where the character rests between flights.
  std::vector<platform::Vec2> path;
};

// The "fairy" section of a machine file: character 0 flies over animated wilds, character 1
// when a side game ends.
struct FairyData {
  std::string sound;  // played 3 s into each flight; may be empty
  std::vector<FairyCharacterData> characters;
};

// The machine's wild show; nothing when its file has no "fairy" section. Throws
// MachineDataError naming the file and the fault.
std::optional<FairyData> readFairyData(const MachineData& machine);

}  // namespace game
