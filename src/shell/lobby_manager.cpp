/*
 * Turns a lobby place into a scene load: the three numbered methods go through LoadPlace, which
 * looks the scene up in machines. Escape quits the app.
 */
#include "shell/lobby_manager.h"

#include <cstdio>

#include "platform/ui/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"

namespace game {

void LobbyManager::LoadGame1() { LoadPlace(1); }
void LobbyManager::LoadGame2() { LoadPlace(2); }
void LobbyManager::LoadGame3() { LoadPlace(3); }

void LobbyManager::LoadPlace(int place) {
  // Testing for less than 1 first keeps negative places out of the unsigned cast.
  if (place < 1 || static_cast<size_t>(place) > machines.size()) {
    std::fprintf(stderr, "slots: the lobby has no machine in place %d\n", place);
    return;
  }
  services().scenes.load(machines[static_cast<size_t>(place - 1)]);
}

void LobbyManager::update(float /*dt*/) {
  if (services().input.keyDown(platform::Key::Escape)) services().app.quit();
}

}  // namespace game
