#pragma once

#include <string>

namespace platform {
class Scene;
class SceneManager;
}  // namespace platform

namespace game {

// Registers every scene of the game by name: "Lobby" and one slot scene per machine file
// under the assets folder ("Game", "Game2", ...). Throws MachineDataError for a faulty file.
void registerScenes(platform::SceneManager& scenes);

// The builders registerScenes uses.
void buildLobbyScene(platform::Scene& scene);

}  // namespace game
