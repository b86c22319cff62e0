/*
 * Collects the time each frame took and prints the median, 95th percentile and worst. add keeps
 * the first frame's times apart and files later frames under simulation, total and either drawing
 * or skipping. report then prints the counts, the first frame and one line per series.
 */
#include "platform/time/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace platform {

Spread spreadOf(std::vector<float> samples) {
  Spread s;
  s.count = samples.size();
  if (samples.empty()) return s;
  std::sort(samples.begin(), samples.end());
  const size_t n = samples.size();
  // An even count has no middle sample, so the two around the middle are averaged: 1, 2, 4, 9
  // gives 3.
  s.median = n % 2 ? samples[n / 2] : (double(samples[n / 2 - 1]) + samples[n / 2]) / 2;
  // Nearest rank, counted from 1: 10 samples give ceil(9.5) = 10, the largest, and 20 give 19. The
  // tiny subtraction keeps a product that rounding left just above a whole number from moving up a
  // rank.
  const auto rank = static_cast<size_t>(std::ceil(0.95 * double(n) - 1e-9));
  s.p95 = samples[std::max<size_t>(rank, 1) - 1];
  s.worst = samples.back();
  return s;
}

FrameStats::FrameStats(Clock::time_point started) : started_(started) {
  // Ten minutes of frames before any series grows.
  constexpr size_t kReserve = 60 * 60 * 10;
  simulation_.reserve(kReserve);
  drawing_.reserve(kReserve);
  skipping_.reserve(kReserve);
  total_.reserve(kReserve);
}

void FrameStats::add(double simulationMs, double drawMs, bool drawn) {
  ++frames_;
  if (drawn) ++drawn_;
  // The first frame counts in frames_ and drawn_ but enters no series, so a slow start does not
  // become the worst value.
  if (frames_ == 1) {
    firstSimulationMs_ = simulationMs;
    firstDrawMs_ = drawMs;
    if (drawn) firstShownMs_ = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    return;
  }
  // When the first frame was skipped, the first one drawn after it sets this time, once.
  if (drawn && !firstShownMs_)
    firstShownMs_ = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
  simulation_.push_back(float(simulationMs));
  (drawn ? drawing_ : skipping_).push_back(float(drawMs));
  total_.push_back(float(simulationMs + drawMs));
}

// Compares simulation and drawing together: 10 ms plus 8 ms is slower than 16 though neither part
// is.
size_t FrameStats::slowerThan(double ms) const {
  return size_t(std::count_if(total_.begin(), total_.end(), [ms](float t) { return t > ms; }));
}

namespace {

std::string spreadLine(const char* what, const Spread& s, const char* frames) {
  char line[160];
  std::snprintf(line, sizeof line, "  %-12s median %.3f ms, p95 %.3f ms, worst %.3f ms (%zu %s)\n", what, s.median,
                s.p95, s.worst, s.count, frames);
  return line;
}

}  // namespace

void FrameStats::report(std::ostream& out, std::string_view renderer) const {
  out << "frame stats\n  " << renderer << '\n';
  out << "  frames       " << frames_ << ": " << drawn_ << " drawn, " << skipped() << " skipped as unchanged\n";
  char line[160];
  if (frames_ > 0) {
    std::snprintf(line, sizeof line, "  first frame  simulation %.3f ms, drawing %.3f ms", firstSimulationMs_,
                  firstDrawMs_);
    out << line;
    if (firstShownMs_) {
      std::snprintf(line, sizeof line, ", first shown %.1f ms after the start", *firstShownMs_);
      out << line;
    }
    out << '\n';
  }
  out << spreadLine("simulation", simulation(), "frames after the first");
  out << spreadLine("drawing", drawing(), "frames drawn after the first");
  out << spreadLine("skipping", skipping(), "frames skipped");
  std::snprintf(line, sizeof line, "  over %.0f ms   %zu frames after the first\n", kFrameBudgetMs,
                slowerThan(kFrameBudgetMs));
  out << line;
}

}  // namespace platform
