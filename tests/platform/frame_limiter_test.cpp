/*
 * Drives FrameLimiter on a clock moved by hand, so frame lengths are exact and no test really
 * waits. Work is simulated by advancing the clock between beginFrame and endFrame, and the
 * limiter's own sleeps move the same clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/time/frame_limiter.h"

using namespace std::chrono_literals;
using platform::FrameLimiter;

namespace {

// A hand-moved clock: sleeping moves it to the wake-up time.
struct FakeClock {
  FrameLimiter::Clock::time_point t{};
  std::vector<double> sleptMs;
  // Both lambdas hold this FakeClock's address, so it must outlive the limiter and stay where it
  // is.
  FrameLimiter make(int fps) {
    return FrameLimiter(
        fps, [this] { return t; },
        [this](FrameLimiter::Clock::time_point until) {
          sleptMs.push_back(std::chrono::duration<double, std::milli>(until - t).count());
          t = until;
        });
  }
};

TEST(FrameLimiter, SleepsOutTheRestOfEachFrame) {
  FakeClock c;
  auto limiter = c.make(50);  // 20 ms frames
  EXPECT_FLOAT_EQ(limiter.beginFrame(), 0.02f);
  c.t += 5ms;  // work
  limiter.endFrame();
  EXPECT_FLOAT_EQ(limiter.beginFrame(), 0.02f);
  c.t += 12ms;
  limiter.endFrame();
  ASSERT_EQ(c.sleptMs.size(), 2u);
  EXPECT_NEAR(c.sleptMs[0], 15, 1e-6);
  EXPECT_NEAR(c.sleptMs[1], 8, 1e-6);
}

TEST(FrameLimiter, ALateFrameDoesNotMakeTheNextOnesRush) {
  FakeClock c;
  auto limiter = c.make(50);
  limiter.beginFrame();
  c.t += 70ms;  // a hitch
  limiter.endFrame();
  EXPECT_TRUE(c.sleptMs.empty());
  EXPECT_NEAR(limiter.beginFrame(), 0.07f, 1e-6);
  c.t += 1ms;
  limiter.endFrame();
  ASSERT_EQ(c.sleptMs.size(), 1u);
  // Frame two starts at 70 ms and ends at 90: 71 + 19.
  EXPECT_NEAR(c.sleptMs[0], 19, 1e-6);
}

TEST(FrameLimiter, ALongStallCountsAsAtMostTheMaximumStep) {
  FakeClock c;
  auto limiter = c.make(60);
  limiter.beginFrame();
  c.t += 5s;
  EXPECT_FLOAT_EQ(limiter.beginFrame(), FrameLimiter::kMaxStep);
}

}  // namespace
