#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Paces the real frame loop at a target rate by sleeping, never spinning. The clock and the
// sleep are injectable so the pacing rules can be checked without waiting.
class FrameLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  using NowFn = std::function<Clock::time_point()>;
  using SleepFn = std::function<void(Clock::time_point)>;

  explicit FrameLimiter(int targetFps = 60, NowFn now = {}, SleepFn sleepUntil = {});

  void setTargetFps(int fps);
  int targetFps() const { return fps_; }

  // Seconds since the previous frame began; a long stall (a dragged window, a debugger)
  // counts as at most kMaxStep so that timed sequences do not leap.
  float beginFrame();
  // Sleeps until this frame's slot is over. A late frame moves the schedule on instead of
  // rushing the next ones to catch up.
  void endFrame();

  static constexpr float kMaxStep = 0.1f;

 private:
  int fps_;
  NowFn now_;
  SleepFn sleepUntil_;
  Clock::duration period_;
  Clock::time_point last_{};
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace platform
