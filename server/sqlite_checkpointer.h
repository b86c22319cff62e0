#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace server {

// Copies a SQLite file's write-ahead log back into the file four times a second, on a
// thread and a connection of its own, so that no request waits for the copy: writers go on
// appending meanwhile. Under steady writing the log would then never start again from its
// beginning and grow without end, so once it is long the checkpointer holds the writers off
// (`writer` is the lock they take) while it copies the rest and restarts the log.
class SqliteCheckpointer {
 public:
  SqliteCheckpointer(std::filesystem::path path, std::mutex& writer);
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

 private:
  void run();

  std::filesystem::path path_;
  std::mutex& writer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace server
