#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// A token bucket per client address: `burst` requests at once, then `perSecond` more each
// second. Clients quiet for a while are forgotten, so the table stays small however many
// addresses pass by.
class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst);

  // Whether a request of `client` at `now` (microseconds) may go on; takes a token if so.
  bool allow(const std::string& client, int64_t now);

 private:
  struct Bucket {
    double tokens;
    int64_t at;
  };
  void forgetQuiet(int64_t now);

  double perSecond_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  int64_t lastSweep_ = 0;
};

}  // namespace server
