/*
 * Loads the scene named "Game" when the click handler is called.
 */
#include "shell/test_buttom.h"

#include "platform/scene/scene_manager.h"
#include "platform/services.h"

namespace game {

void TestButtom::IveBeenClicked() { services().scenes.load("Game"); }

}  // namespace game
