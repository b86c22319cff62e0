#include "platform/time/ease.h"

#include <cmath>
#include <numbers>

namespace platform {

float ease(Ease e, float t) {
  // The exact ends keep a finished tween from landing a rounding error away from its target.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2 * t * t;
      const float u = 1 - t;
      return 1 - 2 * u * u;
    }
    case Ease::OutQuad:
      return t * (2 - t);
  }
  return t;
}

}  // namespace platform
