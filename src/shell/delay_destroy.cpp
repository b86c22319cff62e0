/*
 * Schedules the node's removal, reading delayTime once, at start.
 */
#include "shell/delay_destroy.h"

#include "platform/scene/node.h"

namespace game {

void DelayDestroy::start() { node().destroy(delayTime); }

}  // namespace game
