/*
 * Blends the two keys around a time with the cubic Hermite polynomials. The keys are sorted once,
 * at construction, because evaluate finds its piece by binary search.
 */
#include "features/fortune_wheel_curve.h"

#include <algorithm>

namespace game {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order and the last of them starts the next
  // piece.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear() { return AnimationCurve({{0, 0, 1}, {1, 1, 1}}); }

AnimationCurve AnimationCurve::fromJson(const platform::Json& keys) {
  std::vector<Key> out;
  if (!keys.is_array()) return {};
  for (const platform::Json& k : keys)
    out.push_back({platform::jsonValue<float>(k, "time", 0.0f), platform::jsonValue<float>(k, "value", 0.0f),
                   platform::jsonValue<float>(k, "slope", 0.0f)});
  return AnimationCurve(std::move(out));
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return t;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The end checks leave t strictly between the first and last times, so next has a key before it
  // and is not end().
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float x, const Key& k) { return x < k.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (t - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Slopes are per unit of time while s runs 0 to 1, hence the factor span; linear() at 0.5 gives
  // 0.125 + 0.5 - 0.125 = 0.5.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.slope +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.slope;
}

}  // namespace game
