#include "shell/lobby_manager.h"

#include "platform/input.h"
#include "platform/scene_manager.h"
#include "platform/services.h"

namespace game {

void LobbyManager::LoadGame1() { services().scenes.load("Game2"); }
void LobbyManager::LoadGame2() { services().scenes.load("Game3"); }
void LobbyManager::LoadGame3() { services().scenes.load("Game"); }

void LobbyManager::update(float /*dt*/) {
  if (services().input.keyDown(platform::Key::Escape)) services().app.quit();
}

}  // namespace game
