#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/store.h"

namespace server {

// Bytes that go into a picture column rather than a text one.
struct Blob {
  std::string bytes;
};

using SqlValue = std::variant<std::monostate, int64_t, double, std::string, Blob>;

// One statement of the shared SQL, written once with `?` for each bound parameter. Each
// connection prepares a statement the first time it runs it and keeps it by the query's
// address, so queries are constants with static storage.
struct SqlQuery {
  const char* text;
};

// The rows of one answer, converted to plain values as they were read.
class SqlRows {
 public:
  std::vector<std::vector<SqlValue>> rows;

  bool empty() const { return rows.empty(); }
  size_t size() const { return rows.size(); }
  // Typed reads of a cell; NULL reads as 0 or "", and a value of another kind is
  // converted where that is plain (an integer read as text, a number as an integer).
  int64_t integer(size_t row, size_t column) const;
  double real(size_t row, size_t column) const;
  std::string text(size_t row, size_t column) const;
  bool isNull(size_t row, size_t column) const;
};

enum class SqlDialect { Sqlite, Postgres };

// A failure that a second try of the same transaction may not meet (a deadlock, a
// serialization conflict); the store runs the transaction again.
class RetryableStoreError : public StoreError {
 public:
  using StoreError::StoreError;
};

// One open connection to a database. Used by one thread at a time (the pool hands it out).
// All failures throw StoreError.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;

  virtual SqlDialect dialect() const = 0;
  // Runs statements without parameters (the schema), one after another.
  virtual void script(std::string_view sql) = 0;
  virtual SqlRows run(const SqlQuery& query, std::initializer_list<SqlValue> params) = 0;

  // A write transaction excludes other writers from its start, so what it read stays true
  // until it commits.
  virtual void begin(bool write) = 0;
  virtual void commit() = 0;
  // Never throws: it runs on the way out of a failed transaction.
  virtual void rollback() noexcept = 0;
};

}  // namespace server
