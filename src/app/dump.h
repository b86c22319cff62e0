#pragma once

#include "platform/engine.h"
#include "platform/storage/json.h"

namespace app {

// What a script sees of the game: the scene's labels and buttons by node path, the stored
// settings, and the triggers, sounds and requests since the previous dump; components that
// are dump sources add their own state.
platform::Json dumpState(platform::Engine& engine);

}  // namespace app
