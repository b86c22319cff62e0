/*
 * Lends database connections to threads, with one mutex guarding the idle list and the count of
 * opened ones. acquire() prefers an idle connection to opening another, and the lease's destructor
 * brings it back through giveBack(), which wakes one waiter.
 */
#include "server/connection_pool.h"

namespace server {

ConnectionPool::ConnectionPool(Opener open, size_t size, std::chrono::milliseconds wait)
    : open_(std::move(open)), size_(size == 0 ? 1 : size), wait_(wait) {}

ConnectionPool::Lease::~Lease() {
  // A moved-from lease holds null and returns nothing.
  if (connection_) pool_->giveBack(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::acquire() {
  std::unique_lock lock(mutex_);
  if (!returned_.wait_for(lock, wait_, [&] { return !idle_.empty() || opened_ < size_; }))
    throw StoreError("no database connection came free in time");
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
  }
  // Opening may take a while (a network round trip): do it without holding the others up.
  ++opened_;
  lock.unlock();
  try {
    return Lease(*this, open_());
  } catch (...) {
    // The slot was counted before unlocking, so a failed opening must free it and wake a waiter.
    lock.lock();
    --opened_;
    returned_.notify_one();
    throw;
  }
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> connection) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
  }
  returned_.notify_one();
}

}  // namespace server
