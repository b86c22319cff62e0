#pragma once

#include <vector>

#include "platform/storage/json.h"

namespace game {

// A designer's curve: keys of time, value and slope, joined by cubic Hermite pieces, as the
// editors' animation curves are. The fortune wheel maps a spin's elapsed fraction through it
// to the fraction of its angle turned, so the data decides how it speeds off and settles.
class AnimationCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float slope = 0;
  };

  AnimationCurve() = default;
  // Keys are sorted by time.
  explicit AnimationCurve(std::vector<Key> keys);
  // A straight line from (0, 0) to (1, 1).
  static AnimationCurve linear();
  // `[{"time", "value", "slope"}, ...]`; members left out are 0. Not an array: empty.
  static AnimationCurve fromJson(const platform::Json& keys);

  // Before the first key the first value, after the last the last; no keys give t itself.
  float evaluate(float t) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace game
