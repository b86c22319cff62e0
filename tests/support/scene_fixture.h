#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/time/frame_time.h"
#include "platform/scene/scene.h"

namespace testing_support {

// A scene on the virtual clock, stepped a frame at a time.
class SceneFixture : public ::testing::Test {
 public:
  platform::FrameTime time;
  platform::VirtualClock clock{time};
  std::unique_ptr<platform::Scene> scene = std::make_unique<platform::Scene>("Test", time);

  // Torn down here, while the members of derived fixtures that components write to live.
  void TearDown() override { scene.reset(); }

  platform::Node& root() { return scene->root(); }

  void frame() {
    clock.step();
    scene->step(time.delta);
  }
  void frames(uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) frame();
  }
  // Steps whole frames until `seconds` have passed on the clock.
  void advance(double seconds) { frames(platform::VirtualClock::framesFor(seconds)); }
};

}  // namespace testing_support
