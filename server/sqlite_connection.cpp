/*
 * Runs SQL on one SQLite handle, preparing a query on its first use and keeping the statement for
 * later calls. A transaction is begin, then run, then commit or rollback; a write transaction also
 * holds the mutex shared through SqliteFile, which keeps it apart from the checkpointer's log
 * restart. The handle is opened without SQLite's own locking, so only one thread at a time may use
 * a connection.
 */
#include "server/sqlite_connection.h"

#include <sqlite3.h>

#include <string>
#include <unordered_map>

namespace server {

// Statements are keyed by the address of their SqlQuery, not by its text, so a query object must
// stay alive and unchanged as long as the connection does.
struct SqliteConnection::Statements {
  std::unordered_map<const SqlQuery*, sqlite3_stmt*> byQuery;
  ~Statements() {
    for (auto& [query, statement] : byQuery) sqlite3_finalize(statement);
  }
};

SqliteConnection::SqliteConnection(std::shared_ptr<SqliteFile> file)
    : file_(std::move(file)), statements_(std::make_unique<Statements>()),
      writing_(file_->writer, std::defer_lock) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file_->path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails. The message is read from it first,
    // and it is closed here because a constructor that throws never gets its destructor run.
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open " + file_->path.string() + ": " + why);
  }
  sqlite3_extended_result_codes(db_, 1);
  // Another process on the same file (a second server, a backup) is waited for a while.
  sqlite3_busy_timeout(db_, 5000);
  // Small pages (for a new file): a request changes a few rows, and each changed page is
  // written to the log whole. The checkpointer copies the log back, not the connections.
  script("PRAGMA page_size = 1024; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
         "PRAGMA foreign_keys = ON; PRAGMA wal_autocheckpoint = 0; "
         "PRAGMA journal_size_limit = 16777216;");
  std::call_once(file_->checkpointerStarted, [&f = *file_] {
    f.checkpointer = std::make_unique<SqliteCheckpointer>(f.path, f.writer);
  });
}

SqliteConnection::~SqliteConnection() {
  // sqlite3_close refuses a handle that still has prepared statements, so they are finalized
  // first.
  statements_.reset();
  sqlite3_close(db_);
}

void SqliteConnection::fail(const char* what) const {
  throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db_));
}

void SqliteConnection::script(std::string_view sql) {
  const std::string text(sql);
  char* message = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = message ? message : "unknown error";
    sqlite3_free(message);
    throw StoreError("sqlite: " + why);
  }
}

SqlRows SqliteConnection::run(const SqlQuery& query, std::initializer_list<SqlValue> params) {
  sqlite3_stmt*& statement = statements_->byQuery[&query];
  if (!statement &&
      sqlite3_prepare_v3(db_, query.text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
          SQLITE_OK) {
    statements_->byQuery.erase(&query);
    fail("sqlite prepare");
  }
  // Leaves the statement ready for its next use whatever happens below.
  struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  } reset{statement};

  int index = 1;
  for (const SqlValue& p : params) {
    int rc = SQLITE_OK;
    if (const auto* i = std::get_if<int64_t>(&p)) {
      rc = sqlite3_bind_int64(statement, index, *i);
    } else if (const auto* d = std::get_if<double>(&p)) {
      rc = sqlite3_bind_double(statement, index, *d);
    } else if (const auto* s = std::get_if<std::string>(&p)) {
      // SQLITE_STATIC makes SQLite keep the pointer instead of copying the bytes. That holds
      // because params outlives the stepping below, and Reset clears the bindings before the call
      // returns.
      rc = sqlite3_bind_text64(statement, index, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    } else if (const auto* b = std::get_if<Blob>(&p)) {
      rc = sqlite3_bind_blob64(statement, index, b->bytes.data(), b->bytes.size(), SQLITE_STATIC);
    } else {
      rc = sqlite3_bind_null(statement, index);
    }
    if (rc != SQLITE_OK) fail("sqlite bind");
    ++index;
  }

  SqlRows out;
  for (;;) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) fail("sqlite step");
    const int columns = sqlite3_column_count(statement);
    auto& row = out.rows.emplace_back();
    row.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(statement, c)) {
        case SQLITE_INTEGER:
          row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, c)));
          break;
        case SQLITE_FLOAT:
          row.emplace_back(sqlite3_column_double(statement, c));
          break;
        case SQLITE_TEXT: {
          // The text is fetched before its size, since fetching may convert the value and change
          // its byte count.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
          break;
        }
        case SQLITE_BLOB: {
          const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
          const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, c));
          row.emplace_back(Blob{bytes ? std::string(bytes, size) : std::string()});
          break;
        }
        default:
          row.emplace_back(std::monostate{});
      }
    }
  }
  return out;
}

void SqliteConnection::begin(bool write) {
  if (write) {
    // The mutex is taken before BEGIN IMMEDIATE, so writers in this process queue here and not in
    // SQLite's busy handler. If BEGIN fails there is no transaction to end, so the lock is given
    // back at once.
    writing_.lock();
    try {
      script("BEGIN IMMEDIATE");
    } catch (...) {
      writing_.unlock();
      throw;
    }
  } else {
    script("BEGIN");
  }
}

void SqliteConnection::commit() {
  // When COMMIT throws, the writer lock stays held until rollback releases it, so a caller must
  // follow a failed commit with rollback.
  script("COMMIT");
  if (writing_.owns_lock()) writing_.unlock();
}

void SqliteConnection::rollback() noexcept {
  // The result is ignored because SQLite may already have rolled back by itself after an error;
  // the lock must be released either way.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (writing_.owns_lock()) writing_.unlock();
}

}  // namespace server
