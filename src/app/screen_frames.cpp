#include "app/screen_frames.h"

#include "platform/ui/draw_list_builder.h"

namespace app {

ScreenFrames::ScreenFrames(platform::Engine& engine, platform::SdlApp& screen, platform::FrameStats* stats)
    : engine_(engine), screen_(screen), stats_(stats) {}

bool ScreenFrames::show(double simulationMs) {
  platform::Scene* scene = engine_.scenes().current();
  // A scene is first shown once it has started: its first picture then names everything its
  // start-up made, to be prepared before it; until then the last scene's frame stays.
  if (!scene || scene->steps() == 0) return false;
  const auto start = platform::FrameStats::Clock::now();
  platform::ui::buildDrawList(*scene, list_, engine_.services().text);
  const bool drawn = screen_.presentIfChanged(list_);
  if (stats_) stats_->add(simulationMs, msSince(start), drawn);
  return drawn;
}

double msSince(platform::FrameStats::Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(platform::FrameStats::Clock::now() - from).count();
}

}  // namespace app
