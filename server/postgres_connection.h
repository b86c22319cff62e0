#pragma once

#include <memory>
#include <string>

#include "server/sql_connection.h"

struct pg_conn;

namespace server {

// A libpq connection to a PostgreSQL server, opened from a connection URL
// ("postgresql://user@host:port/database"). Statements are prepared once per connection
// and sent with their parameters apart from the text. A connection that broke (the server
// restarted) is opened again on its next use.
class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(std::string url);
  ~PostgresConnection() override;

  SqlDialect dialect() const override { return SqlDialect::Postgres; }
  void script(std::string_view sql) override;
  SqlRows run(const SqlQuery& query, std::initializer_list<SqlValue> params) override;
  void begin(bool write) override;
  void commit() override;
  void rollback() noexcept override;

 private:
  struct Prepared;
  void ensureOpen();
  void simple(const char* sql);

  std::string url_;
  pg_conn* conn_ = nullptr;
  std::unique_ptr<Prepared> prepared_;
};

// The query's text with PostgreSQL's numbered parameters: each `?` becomes $1, $2, ….
std::string numberedParameters(std::string_view text);

}  // namespace server
