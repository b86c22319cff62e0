#pragma once

#include "platform/ui/draw_list.h"
#include "platform/engine.h"
#include "platform/time/frame_stats.h"
#include "platform/sdl/sdl_app.h"

namespace app {

// Puts the frames of a run on the screen: builds the current scene's draw list after each
// simulation step and draws it unless it is the frame the screen already shows, so an idle
// scene costs its simulation and one scene walk a frame. With `stats` it notes what every
// frame cost.
class ScreenFrames {
 public:
  // `engine`, `screen` and `stats` (which may be null) must outlive this object.
  ScreenFrames(platform::Engine& engine, platform::SdlApp& screen, platform::FrameStats* stats);

  // Shows the frame a simulation step of `simulationMs` has just left; whether it drew.
  bool show(double simulationMs);

 private:
  platform::Engine& engine_;
  platform::SdlApp& screen_;
  platform::FrameStats* stats_;
  platform::DrawList list_;
};

// Milliseconds since `from` on the steady clock.
double msSince(platform::FrameStats::Clock::time_point from);

}  // namespace app
