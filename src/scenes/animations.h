#pragma once

#include <optional>
#include <string>

#include "platform/scene/animator.h"

namespace platform {
class Resources;
}

namespace game {

class GifImage;

// A panel that "Show"/"Open" fade and scale in and "Hide"/"Close" fade out.
platform::AnimatorTable panelAnimation(bool startShown);
// A value that pops when "Open" is set again (the shown win).
platform::AnimatorTable popAnimation();
// A feature's piece that starts hidden, appears on "Open" and leaves on "Close", from any
// state, so that a trigger it does not need is never left pending. Hidden it is scaled by
// `hiddenScale` and, when `hiddenSlide` is set, moved by it from where it rested at awake.
platform::AnimatorTable featureAnimation(float hiddenScale,
                                         std::optional<platform::Vec3> hiddenSlide = std::nullopt,
                                         std::optional<platform::AnimatorPulse> pulse = std::nullopt);

// Gives `gif` the win-text frames of `folder` for a title that stays up: it pops in once, then
// loops over its settled beat, leaving out the frames made for a fade-out.
void loopSettledWinText(GifImage& gif, platform::Resources& resources, const std::string& folder);

}  // namespace game
