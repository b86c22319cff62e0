#pragma once

#include <string>
#include <vector>

#include "platform/scene/animator.h"
#include "platform/scene/trigger_log.h"
#include "support/slot_fixture.h"

namespace features_test {

using Window = testing_support::WindowFixture::Window;

// A slot scene with the machine "Game" and the windows the feature tests evaluate.
class FeatureFixture : public testing_support::WindowFixture {
 public:
  void SetUp() override {
    WindowFixture::SetUp();
    engine->triggers().take();
  }

  platform::Node& node(const std::string& path) {
    platform::Node* n = scene().root().findPath(path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  std::string state(const std::string& path) { return node(path).get<platform::Animator>()->currentState(); }
  // Times, from now, of every `trigger` fired on `path` while running `seconds`.
  std::vector<double> watchTrigger(double seconds, const std::string& path, const std::string& trigger) {
    std::vector<double> at;
    const double start = engine->time().now;
    for (uint64_t f = platform::VirtualClock::framesFor(seconds); f > 0; --f) {
      frame();
      for (auto& t : engine->triggers().take())
        if (t.nodePath == path && t.trigger == trigger) at.push_back(engine->time().now - start);
    }
    return at;
  }
};

inline constexpr double kFrame = 1.0 / 60 + 1e-9;
inline constexpr const char* kFreeSpinsPanel = "Canvas/MainGame/FreeSpinsPanel";

}  // namespace features_test
