#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/sql_connection.h"
#include "server/sqlite_checkpointer.h"

struct sqlite3;

namespace server {

// What the connections to one SQLite file share. SQLite lets one writer in at a time; our
// writers (the store's batch writer, the checkpointer when it restarts the log) take turns
// on a mutex, which wakes the next at once, where SQLite's busy handler sleeps in steps of
// milliseconds.
struct SqliteFile {
  std::filesystem::path path;
  std::mutex writer;
  std::once_flag checkpointerStarted;
  std::unique_ptr<SqliteCheckpointer> checkpointer;  // started with the first connection
};

// A connection to a SQLite file in write-ahead-log mode: readers never wait for the
// writer, and a commit does not wait for the disk (a power cut may lose the last moments,
// never the file's consistency). The file's checkpointer, not the connection, moves the
// log into the file.
class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(std::shared_ptr<SqliteFile> file);
  ~SqliteConnection() override;

  SqlDialect dialect() const override { return SqlDialect::Sqlite; }
  void script(std::string_view sql) override;
  SqlRows run(const SqlQuery& query, std::initializer_list<SqlValue> params) override;
  void begin(bool write) override;
  void commit() override;
  void rollback() noexcept override;

 private:
  struct Statements;
  [[noreturn]] void fail(const char* what) const;

  std::shared_ptr<SqliteFile> file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::unique_lock<std::mutex> writing_;
};

}  // namespace server
