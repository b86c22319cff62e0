/*
 * Loads the scene named "Game", a name fixed in code.
 */
#include "shell/load_button.h"

#include "platform/scene/scene_manager.h"
#include "platform/services.h"

namespace game {

void LoadButton::Sceneload() { services().scenes.load("Game"); }

}  // namespace game
