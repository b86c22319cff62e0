/*
 * Paces frames against a deadline: beginFrame measures the step and sets the first deadline, and
 * endFrame sleeps until it and moves it on. beginFrame has to come first.
 */
#include "platform/time/frame_limiter.h"

#include <algorithm>
#include <thread>

namespace platform {

FrameLimiter::FrameLimiter(int targetFps, NowFn now, SleepFn sleepUntil)
    : now_(now ? std::move(now) : NowFn([] { return Clock::now(); })),
      sleepUntil_(sleepUntil ? std::move(sleepUntil)
                             : SleepFn([](Clock::time_point t) { std::this_thread::sleep_until(t); })) {
  setTargetFps(targetFps);
}

void FrameLimiter::setTargetFps(int fps) {
  fps_ = std::clamp(fps, 1, 1000);
  period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_));
}

float FrameLimiter::beginFrame() {
  const auto t = now_();
  if (!started_) {
    started_ = true;
    last_ = t;
    next_ = t + period_;
    // There is no earlier frame to measure from, so the first step is one nominal period, 1/60 s
    // at 60 fps.
    return 1.0f / static_cast<float>(fps_);
  }
  const float dt = std::chrono::duration<float>(t - last_).count();
  last_ = t;
  return std::clamp(dt, 0.0f, kMaxStep);
}

void FrameLimiter::endFrame() {
  const auto t = now_();
  if (t < next_) {
    sleepUntil_(next_);
    // Stepping from the deadline, not from the wake-up time, keeps oversleeping from adding up.
    next_ += period_;
  } else {
    next_ = t + period_;
  }
}

}  // namespace platform
