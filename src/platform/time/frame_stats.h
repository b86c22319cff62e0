#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace platform {

// The middle, the 95th percentile (nearest rank: the smallest value that at least 95 % of the
// samples do not exceed) and the largest of a series; all 0 for none. An even count's median
// is the mean of the two middle values.
struct Spread {
  size_t count = 0;
  double median = 0, p95 = 0, worst = 0;
};
Spread spreadOf(std::vector<float> samples);

// What the frames of one run cost, for `--stats`: how many were drawn and how many skipped
// because they would have shown what the output already showed, and how long stepping the
// simulation and drawing took. The first frame, which makes every texture it shows, is kept
// apart, as is the time from the start of the run until it was on screen.
class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameStats(Clock::time_point started = Clock::now());

  // One frame: milliseconds spent stepping the simulation and then on the frame's picture
  // (building the draw list and, if `drawn`, drawing and presenting it).
  void add(double simulationMs, double drawMs, bool drawn);

  size_t frames() const { return frames_; }
  size_t drawn() const { return drawn_; }
  size_t skipped() const { return frames_ - drawn_; }
  // Milliseconds from the start of the run until the first frame was shown.
  std::optional<double> firstShownMs() const { return firstShownMs_; }
  double firstSimulationMs() const { return firstSimulationMs_; }
  double firstDrawMs() const { return firstDrawMs_; }
  // Every frame after the first: simulation, the frames drawn, the frames skipped.
  Spread simulation() const { return spreadOf(simulation_); }
  Spread drawing() const { return spreadOf(drawing_); }
  Spread skipping() const { return spreadOf(skipping_); }
  // Frames after the first whose simulation and picture together took longer than `ms`.
  size_t slowerThan(double ms) const;

  // The figures as a few lines of text, headed by the renderer's description.
  void report(std::ostream& out, std::string_view renderer) const;

  static constexpr double kFrameBudgetMs = 16.0;

 private:
  Clock::time_point started_;
  size_t frames_ = 0, drawn_ = 0;
  std::optional<double> firstShownMs_;
  double firstSimulationMs_ = 0, firstDrawMs_ = 0;
  std::vector<float> simulation_, drawing_, skipping_, total_;
};

}  // namespace platform
