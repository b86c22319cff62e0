#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/prefab.h"

namespace game {

struct MachineData;

// The effects a machine's data file may name as a symbol's "effect": a template that plays
// inside the tile's highlighted layer whenever a tile takes that symbol (its fxSquare).
//   "glow"    a soft golden halo behind the symbol, breathing
//   "sparkle" three stars at the cell's corners, twinkling in turn
// Null for a name that is none of them.
platform::PrefabRef cellEffect(std::string_view name);

// The names cellEffect knows.
const std::vector<std::string>& cellEffectNames();

// Refuses, with a MachineDataError naming the file, the symbol and the known names, a
// machine whose symbol names an effect that cellEffect does not know.
void checkCellEffects(const MachineData& machine);

}  // namespace game
