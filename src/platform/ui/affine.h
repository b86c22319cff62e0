#pragma once

#include <cmath>
#include <numbers>

#include "platform/math.h"

namespace platform::ui {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float determinant() const { return a * d - b * c; }

  // This map after `o`: (*this)(o(p)).
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
            b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
  }

  Affine2 inverse() const {
    const float det = determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  static Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Counter-clockwise in a y-up space.
  static Affine2 rotate(float degrees) {
    if (degrees == 0) return {};
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

}  // namespace platform::ui
