#pragma once

#include <array>
#include <string_view>

#include "platform/math.h"

namespace game {

// Where the lobby finds each machine's art; its name comes from its data file.
struct MachineInfo {
  std::string_view scene;   // "Game", "Game2", "Game3"
  std::string_view folder;  // its art under the assets folder
  std::string_view card;    // its framed lobby card
};

inline constexpr std::array<MachineInfo, 3> kMachines{{
    {"Game", "art/machines/Game", "art/ui/card_game"},
    {"Game2", "art/machines/Game2", "art/ui/card_game2"},
    {"Game3", "art/machines/Game3", "art/ui/card_game3"},
}};

// The card art is 300 x 400 with its empty name plate at (26, 318), 248 x 58, from the
// top-left. Shown at other sizes, the plate is anchored in fractions of the card (y up).
inline constexpr platform::Vec2 kCardPlateMin{26.0f / 300, (400.0f - 318 - 58) / 400};
inline constexpr platform::Vec2 kCardPlateMax{(26.0f + 248) / 300, (400.0f - 318) / 400};

// The machine shown by `scene`, or null.
constexpr const MachineInfo* findMachine(std::string_view scene) {
  for (const MachineInfo& m : kMachines)
    if (m.scene == scene) return &m;
  return nullptr;
}

}  // namespace game
