/*
 * Fills the scene manager with builders by name: the lobby's, then a slot scene's for each machine
 * in the list.
 */
#include "scenes/scenes.h"

#include <stdexcept>
#include <string>

#include "platform/media/resources.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "scenes/cell_effects.h"
#include "scenes/slot_scene.h"
#include "slot/machine_list.h"

namespace game {

void registerScenes(platform::SceneManager& scenes) {
  if (!scenes.services()) throw std::logic_error("registerScenes needs the engine's services");
  scenes.registerScene("Lobby", buildLobbyScene);
  for (const MachineData& m : loadMachineList(scenes.services()->resources.root())) {
    checkCellEffects(m);
    std::string name = m.scene;
    // The lambda keeps its own copy of the name because `m` ends with the loop; buildSlotScene
    // loads the data again from it.
    scenes.registerScene(name, [name](platform::Scene& s) { buildSlotScene(s, name); });
  }
}

}  // namespace game
