#include "server/sqlite_checkpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace server {

namespace {
constexpr auto kInterval = std::chrono::milliseconds(250);
constexpr int kLongLog = 16384;  // pages in the log
}

SqliteCheckpointer::SqliteCheckpointer(std::filesystem::path path, std::mutex& writer)
    : path_(std::move(path)), writer_(writer), thread_([this] { run(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SqliteCheckpointer::run() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return;  // the serving connections report what is wrong with the file
  }
  sqlite3_busy_timeout(db, 1000);
  // A connection knows of the log only once it has looked at the file.
  sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kInterval, [&] { return stopping_; })) {
    lock.unlock();
    int logged = 0, copied = 0;
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    // The log starts again from its beginning only when a writer finds it copied whole
    // and nobody reading from it, which under steady traffic may not come. Once it is long,
    // the rest is copied and the restart waited for, with the writers held off meanwhile.
    if (logged > kLongLog) {
      std::lock_guard held(writer_);
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    }
    lock.lock();
  }
  lock.unlock();
  sqlite3_close(db);
}

}  // namespace server
