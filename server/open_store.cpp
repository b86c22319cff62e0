/*
 * Picks the database from the URL's prefix and wraps it in a SqlStore. Each branch only builds a
 * function that makes connections, which is tried once here and then handed to the store to call
 * when it needs one.
 */
#include "server/open_store.h"

#include <filesystem>

#include "server/postgres_connection.h"
#include "server/sql_store.h"
#include "server/sqlite_connection.h"

namespace server {

std::unique_ptr<Store> openStore(const std::string& url, size_t connections,
                                 std::string& error) {
  ConnectionPool::Opener open;
  auto writes = SqlStore::Writes::Concurrent;
  if (url.starts_with("sqlite:")) {
    writes = SqlStore::Writes::Batched;
    auto file = std::make_shared<SqliteFile>();
    file->path = url.substr(7);
    if (file->path.empty()) {
      error = "sqlite: needs a file path";
      return nullptr;
    }
    std::error_code ec;
    if (file->path.has_parent_path()) std::filesystem::create_directories(file->path.parent_path(), ec);
    // The shared pointer is captured by value, so every connection uses the same SqliteFile and
    // keeps it alive.
    open = [file] { return std::make_unique<SqliteConnection>(file); };
  } else if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
    open = [url] { return std::make_unique<PostgresConnection>(url); };
  } else {
    error = "unknown store \"" + url + "\" (use sqlite:PATH or postgresql://…)";
    return nullptr;
  }
  try {
    // The trial connection is dropped at once, and a StoreError becomes the caller's message.
    open();  // the first connection tells at once whether the database can be reached
  } catch (const StoreError& e) {
    error = e.what();
    return nullptr;
  }
  return std::make_unique<SqlStore>(std::move(open), connections, writes);
}

}  // namespace server
