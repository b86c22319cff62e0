#include "platform/random.h"

#include <cmath>
#include <limits>
#include <utility>

namespace platform {

Random::Random(std::uint64_t seed) : engine_(seed) {}

void Random::seed(std::uint64_t seed) { engine_.seed(seed); }

bool Random::takeScripted(double& out) {
  if (scriptPos_ >= script_.size()) return false;
  out = script_[scriptPos_++];
  if (scriptPos_ == script_.size()) {
    script_.clear();
    scriptPos_ = 0;
  }
  return true;
}

std::uint64_t Random::upTo(std::uint64_t n) {
  // Our own rejection sampling rather than std::uniform_int_distribution, whose output
  // differs between standard libraries and would break replays across platforms.
  if (n == std::numeric_limits<std::uint64_t>::max()) return engine_();
  const std::uint64_t count = n + 1;
  // The bound of the rejection is kept for the last range asked: most draws repeat one (a
  // reel's symbols), and the division it takes costs as much as the draw itself.
  if (count != limitCount_) {
    limitCount_ = count;
    limit_ = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % count;
  }
  const std::uint64_t limit = limit_;
  std::uint64_t x = engine_();
  while (x >= limit) x = engine_();
  return x % count;
}

int Random::range(int a, int b) {
  double scripted = 0;
  if (takeScripted(scripted)) return static_cast<int>(std::lround(scripted));
  if (b <= a) return a;
  return rangeInclusive(a, b - 1);
}

int Random::rangeInclusive(int a, int b) {
  double scripted = 0;
  if (takeScripted(scripted)) return static_cast<int>(std::lround(scripted));
  if (b <= a) return a;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(upTo(span)));
}

float Random::unitFromBits(std::uint32_t bits) {
  if (bits >= kUnitSteps) return 1.0f;
  return static_cast<float>(bits) / static_cast<float>(kUnitSteps);
}

float Random::value() {
  double scripted = 0;
  if (takeScripted(scripted)) return static_cast<float>(scripted);
  return unitFromBits(static_cast<std::uint32_t>(upTo(kUnitSteps)));
}

float Random::range(float a, float b) {
  double scripted = 0;
  if (takeScripted(scripted)) return static_cast<float>(scripted);
  // std::lerp returns exactly a at 0 and exactly b at 1, so both ends stay reachable.
  return std::lerp(a, b, value());
}

void Random::script(std::vector<double> values) {
  script_ = std::move(values);
  scriptPos_ = 0;
}

std::size_t Random::scriptedLeft() const { return script_.size() - scriptPos_; }

}  // namespace platform
