#include "platform/time/spline_path.h"

#include <algorithm>

namespace platform {

namespace {
// Uniform Catmull-Rom between p1 and p2; at u = 0 it is exactly p1.
Vec3 catmullRomPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * u3) *
         0.5f;
}
}  // namespace

PolylinePath::PolylinePath(std::vector<Vec3> points) : points_(std::move(points)) {
  cumulative_.reserve(points_.size());
  float total = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) total += (points_[i] - points_[i - 1]).length();
    cumulative_.push_back(total);
  }
}

PolylinePath PolylinePath::catmullRom(Vec3 start, std::span<const Vec3> waypoints,
                                      int samplesPerSegment) {
  const int samples = std::max(1, samplesPerSegment);
  std::vector<Vec3> knots;
  knots.reserve(waypoints.size() + 1);
  knots.push_back(start);
  knots.insert(knots.end(), waypoints.begin(), waypoints.end());

  std::vector<Vec3> out;
  out.reserve((knots.size() - 1) * static_cast<size_t>(samples) + 1);
  const auto knot = [&](std::ptrdiff_t i) {
    // The ends are repeated so the curve starts and stops on its first and last knots.
    i = std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(knots.size()) - 1);
    return knots[static_cast<size_t>(i)];
  };
  for (std::ptrdiff_t seg = 0; seg + 1 < static_cast<std::ptrdiff_t>(knots.size()); ++seg) {
    out.push_back(knot(seg));  // exact, rather than whatever the formula rounds to
    for (int s = 1; s < samples; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(samples);
      out.push_back(catmullRomPoint(knot(seg - 1), knot(seg), knot(seg + 1), knot(seg + 2), u));
    }
  }
  out.push_back(knots.back());
  return PolylinePath(std::move(out));
}

Vec3 PolylinePath::at(float fraction) const {
  if (points_.empty()) return {};
  if (fraction >= 1) return points_.back();
  const float total = length();
  if (fraction <= 0 || total <= 0) return points_.front();
  const float d = fraction * total;
  // First vertex beyond d; the wanted point lies on the edge that ends there.
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
  if (it == cumulative_.end()) return points_.back();
  const size_t i = static_cast<size_t>(it - cumulative_.begin());
  const float edge = cumulative_[i] - cumulative_[i - 1];
  const float u = edge > 0 ? (d - cumulative_[i - 1]) / edge : 0;
  return lerp(points_[i - 1], points_[i], u);
}

}  // namespace platform
