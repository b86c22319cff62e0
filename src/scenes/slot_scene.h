#pragma once

#include <string>

namespace platform {
class Scene;
}

namespace game {

// Lays out a slot scene ("Game", "Game2", "Game3") from the shared layout and the machine's
// data file under assets/machines.
void buildSlotScene(platform::Scene& scene, const std::string& name);

}  // namespace game
