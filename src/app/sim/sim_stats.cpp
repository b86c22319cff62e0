/*
 * Summarises a series of numbers: running moments grow by single values or whole batches and feed
 * the 95 % interval, while the quantile needs the full list.
 */
#include "app/sim/sim_stats.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
// The normal distribution's two-sided 95 % point.
constexpr double kZ95 = 1.959963984540054;
}  // namespace

void Moments::add(double x) {
  // Welford's update: steady over millions of values where a sum of squares would cancel.
  ++n_;
  // Keep the distance to the old mean: adding 4 after 2 gives d = 2, mean 3, and m2_ grows by 2 *
  // 1.
  const double d = x - mean_;
  mean_ += d / static_cast<double>(n_);
  m2_ += d * (x - mean_);
  max_ = n_ == 1 ? x : std::max(max_, x);
}

void Moments::merge(const Moments& other) {
  if (other.n_ == 0) return;
  if (n_ == 0) {
    *this = other;
    return;
  }
  const double na = static_cast<double>(n_);
  const double nb = static_cast<double>(other.n_);
  const double d = other.mean_ - mean_;
  const double n = na + nb;
  mean_ += d * nb / n;
  // The last term is the spread between both means: merging {2} and {4} adds 4 * 1 * 1 / 2 = 2.
  m2_ += other.m2_ + d * d * na * nb / n;
  n_ += other.n_;
  max_ = std::max(max_, other.max_);
}

double Moments::sd() const {
  if (n_ < 2) return 0;
  return std::sqrt(m2_ / static_cast<double>(n_ - 1));
}

Interval interval95(const Moments& m) {
  if (m.count() == 0) return {};
  const double half = kZ95 * m.sd() / std::sqrt(static_cast<double>(m.count()));
  return {m.mean() - half, m.mean() + half};
}

double quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  const double n = static_cast<double>(values.size());
  auto rank = static_cast<size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * n));
  // From 1-based rank to index: q = 0.5 of 5 values gives 3, then 2.
  if (rank > 0) --rank;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end());
  return values[rank];
}

}  // namespace sim
