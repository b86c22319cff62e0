#pragma once

#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/trigger_log.h"
#include "support/slot_fixture.h"

namespace features_test {

using Window = std::array<std::array<int32_t, 3>, 5>;

// A slot scene with the machine "Game" and the windows the feature tests evaluate.
class FeatureFixture : public testing_support::SlotFixture {
 public:
  int32_t A, B, C, D, E, F, S;

  void SetUp() override {
    SlotFixture::SetUp();
    A = symbol("cherry");
    B = symbol("lemon");
    C = symbol("orange");
    D = symbol("plum");
    E = symbol("grapes");
    F = symbol("watermelon");
    S = symbol("scatter");
    engine->triggers().take();
  }
  // No line of the window wins.
  Window noWin() const { return {{{B, A, C}, {C, D, B}, {D, A, D}, {E, E, E}, {F, F, F}}}; }
  // Only the middle line wins: three cherries, 5 x 50,000.
  Window middleWin() const { return {{{B, A, C}, {C, A, B}, {D, A, D}, {E, E, E}, {F, F, F}}}; }
  // Three scatters where no line needs them.
  Window withScatters(Window w) const {
    w[3][0] = S;
    w[4][2] = S;
    w[3][2] = S;
    return w;
  }
  void evaluate(const Window& w) {
    setWindow(w);
    m->FindMatch(0, 2);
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
