#pragma once

#include <span>
#include <vector>

#include "platform/math.h"

namespace platform {

// A polyline walked by arc length, so that equal steps of the fraction cover equal distances.
class PolylinePath {
 public:
  PolylinePath() = default;
  explicit PolylinePath(std::vector<Vec3> points);

  // A Catmull-Rom curve from `start` through every waypoint, sampled `samplesPerSegment`
  // times per segment (at least once). Every waypoint is a vertex of the result and the last
  // vertex is exactly the last waypoint.
  static PolylinePath catmullRom(Vec3 start, std::span<const Vec3> waypoints,
                                 int samplesPerSegment);

  const std::vector<Vec3>& points() const { return points_; }
  float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  // The point at `fraction` of the length; fraction 1 is exactly the last vertex.
  Vec3 at(float fraction) const;

 private:
  std::vector<Vec3> points_;
  std::vector<float> cumulative_;  // distance from the first vertex to each vertex
};

}  // namespace platform
