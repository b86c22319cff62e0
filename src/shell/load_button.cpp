#include "shell/load_button.h"

#include "platform/scene_manager.h"
#include "platform/services.h"

namespace game {

void LoadButton::Sceneload() { services().scenes.load("Game"); }

}  // namespace game
