#pragma once

#include <array>
#include <string_view>

namespace game {

// What the lobby and the machine scenes show of each machine.
struct MachineInfo {
  std::string_view scene;   // "Game", "Game2", "Game3"
  std::string_view title;   // the name the player sees
  std::string_view folder;  // its art under the assets folder
  std::string_view card;    // its framed lobby card
};

inline constexpr std::array<MachineInfo, 3> kMachines{{
    {"Game", "Fruit Fiesta", "art/machines/Game", "art/ui/card_game"},
    {"Game2", "Pharaoh's Gold", "art/machines/Game2", "art/ui/card_game2"},
    {"Game3", "Ocean Riches", "art/machines/Game3", "art/ui/card_game3"},
}};

// The machine shown by `scene`, or null.
constexpr const MachineInfo* findMachine(std::string_view scene) {
  for (const MachineInfo& m : kMachines)
    if (m.scene == scene) return &m;
  return nullptr;
}

}  // namespace game
