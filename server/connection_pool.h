#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/sql_connection.h"

namespace server {

// Hands out at most `size` connections, opening them as they are first needed, and takes
// them back when the lease ends. A thread that finds all of them busy waits, but not for
// ever: after `wait` the store counts as unavailable.
class ConnectionPool {
 public:
  using Opener = std::function<std::unique_ptr<SqlConnection>()>;

  ConnectionPool(Opener open, size_t size,
                 std::chrono::milliseconds wait = std::chrono::seconds(10));
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
        : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&& other) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    SqlConnection& operator*() const { return *connection_; }
    SqlConnection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<SqlConnection> connection_;
  };

  Lease acquire();

 private:
  void giveBack(std::unique_ptr<SqlConnection> connection);

  Opener open_;
  size_t size_;
  std::chrono::milliseconds wait_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
  size_t opened_ = 0;
};

}  // namespace server
