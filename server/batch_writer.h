#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "server/connection_pool.h"

namespace server {

// Runs every write of a store on one connection and one thread, with the writes that
// arrive together committed together: each in a savepoint of its own (one that fails is
// undone alone and fails alone), all in one transaction. A database that lets one writer in
// at a time (SQLite) then writes each page touched by a batch once, not once per request,
// and no request thread waits for the writer lock.
class BatchWriter {
 public:
  explicit BatchWriter(ConnectionPool::Opener open);
  ~BatchWriter();
  BatchWriter(const BatchWriter&) = delete;
  BatchWriter& operator=(const BatchWriter&) = delete;

  // Runs `work` inside the next batch and returns once that batch is committed; throws what
  // `work` threw, or StoreError when the batch could not be committed.
  void run(const std::function<void(SqlConnection&)>& work);

 private:
  struct Job;
  void loop();

  ConnectionPool::Opener open_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace server
