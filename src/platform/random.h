#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace platform {

// The game's single source of chance. Seeding makes a whole session replayable, and
// scripting lets tests and the headless driver force exact outcomes.
class Random {
public:
  // Number of steps value() divides [0, 1] into; 2^24 keeps every step exact in a float.
  static constexpr std::uint32_t kUnitSteps = 1u << 24;

  explicit Random(std::uint64_t seed);

  void seed(std::uint64_t seed);

  // Uniform over a..b-1; when b <= a the answer is a.
  int range(int a, int b);
  // Uniform over a..b; when b <= a the answer is a.
  int rangeInclusive(int a, int b);
  // Uniform over [0, 1] with both ends reachable.
  float value();
  // Uniform between a and b with both ends reachable (a > b is fine).
  float range(float a, float b);

  // The next draws, of whatever kind, return these values in order (integer draws round
  // to nearest) before the engine is used again. Scripted values are not clamped, so a
  // script can force any outcome. A new script replaces what is left of the old one.
  void script(std::vector<double> values);
  std::size_t scriptedLeft() const;

  // Maps a step count in [0, kUnitSteps] to [0, 1]; counts above kUnitSteps give 1.
  static float unitFromBits(std::uint32_t bits);

private:
  bool takeScripted(double& out);
  // Uniform over [0, n]; n may be the full 64-bit range.
  std::uint64_t upTo(std::uint64_t n);

  std::mt19937_64 engine_;
  std::uint64_t limitCount_ = 0;  // the range whose rejection bound limit_ is
  std::uint64_t limit_ = 0;
  std::vector<double> script_;
  std::size_t scriptPos_ = 0;
};

}  // namespace platform
