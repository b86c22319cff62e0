#pragma once

#include <string>

namespace platform {
class Scene;
class SceneManager;
}  // namespace platform

namespace game {

// Registers every scene of the game by name: "Lobby" and the machines "Game", "Game2" and
// "Game3".
void registerScenes(platform::SceneManager& scenes);

// The builders registerScenes uses.
void buildLobbyScene(platform::Scene& scene);

}  // namespace game
