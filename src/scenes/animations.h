#pragma once

#include "platform/animator.h"

namespace game {

// A panel that "Show"/"Open" fade and scale in and "Hide"/"Close" fade out.
platform::AnimatorTable panelAnimation(bool startShown);
// A value that pops when "Open" is set again (the shown win).
platform::AnimatorTable popAnimation();

}  // namespace game
