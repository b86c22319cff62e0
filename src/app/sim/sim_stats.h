#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// Mean and spread of a series of values, kept without the values themselves, and merged from
// parts (each thread's) in a fixed order so a run gives the same figures every time.
class Moments {
 public:
  void add(double x);
  void merge(const Moments& other);

  uint64_t count() const { return n_; }
  double mean() const { return mean_; }
  // The sample standard deviation; 0 with fewer than two values.
  double sd() const;
  double max() const { return max_; }

 private:
  uint64_t n_ = 0;
  double mean_ = 0;
  double m2_ = 0;  // sum of squared distances from the mean
  double max_ = 0;
};

// A 95 % interval of the mean by the normal approximation: mean ± 1.96 sd / sqrt(n).
struct Interval {
  double low = 0;
  double high = 0;
};
Interval interval95(const Moments& m);

// The value below which a share `q` (0 to 1) of the series lies, by nearest rank: the
// ceil(q n)-th smallest value (the smallest for q = 0). `values` need not be sorted.
// 0 for an empty series.
double quantile(std::vector<double> values, double q);

}  // namespace sim
