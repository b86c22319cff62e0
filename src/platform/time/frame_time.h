#pragma once

#include <cstdint>

namespace platform {

// The frame clock every scene reads: the time of the current frame, the step that led to it
// and how many frames have run.
struct FrameTime {
  double now = 0;
  float delta = 0;
  uint64_t frame = 0;
};

// Exact 1/60 s steps for tests and headless runs. The time is recomputed from the frame count
// so that it never drifts from frame / rate.
class VirtualClock {
 public:
  static constexpr int kRate = 60;
  static constexpr double kFrame = 1.0 / kRate;

  explicit VirtualClock(FrameTime& time) : time_(time) {}
  void step() {
    ++time_.frame;
    ++steps_;
    time_.now = start_ + static_cast<double>(steps_) / kRate;
    time_.delta = static_cast<float>(kFrame);
  }
  // Whole frames that cover `seconds` (a wait of 0.05 s is three frames).
  static uint64_t framesFor(double seconds);

 private:
  FrameTime& time_;
  double start_ = time_.now;
  uint64_t steps_ = 0;
};

}  // namespace platform
