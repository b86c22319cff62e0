#include "scenes/scenes.h"

#include <string>

#include "platform/scene_manager.h"
#include "scenes/machines.h"
#include "scenes/slot_scene.h"

namespace game {

void registerScenes(platform::SceneManager& scenes) {
  scenes.registerScene("Lobby", buildLobbyScene);
  for (const MachineInfo& m : kMachines) {
    std::string name(m.scene);
    scenes.registerScene(name, [name](platform::Scene& s) { buildSlotScene(s, name); });
  }
}

}  // namespace game
