#include "shell/delay_destroy.h"

#include "platform/node.h"

namespace game {

void DelayDestroy::start() { node().destroy(delayTime); }

}  // namespace game
