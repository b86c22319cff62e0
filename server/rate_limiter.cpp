/*
 * Limits requests per client with token buckets kept in one table under one mutex. Buckets refill
 * only when their client asks again, so no timer is needed.
 */
#include "server/rate_limiter.h"

#include <algorithm>

namespace server {
namespace {

constexpr int64_t kMicros = 1'000'000;
constexpr int64_t kSweepEvery = 60 * kMicros;
constexpr size_t kSweepAbove = 4096;

}  // namespace

RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)) {}

bool RateLimiter::allow(const std::string& client, int64_t now) {
  std::lock_guard lock(mutex_);
  // A sweep walks the whole table under the lock, hence only above 4096 clients and over a minute
  // after the last one.
  if (buckets_.size() > kSweepAbove && now - lastSweep_ > kSweepEvery) forgetQuiet(now);
  auto [it, fresh] = buckets_.try_emplace(client, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh && now > b.at) {
    // At 50 per second, 100,000 microseconds add 5 tokens, up to the burst.
    b.tokens = std::min(burst_, b.tokens + perSecond_ * static_cast<double>(now - b.at) / kMicros);
    b.at = now;
  }
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

void RateLimiter::forgetQuiet(int64_t now) {
  lastSweep_ = now;
  // A bucket that would be full again by now is the same as no bucket at all.
  std::erase_if(buckets_, [&](const auto& entry) {
    const Bucket& b = entry.second;
    return b.tokens + perSecond_ * static_cast<double>(now - b.at) / kMicros >= burst_;
  });
}

}  // namespace server
