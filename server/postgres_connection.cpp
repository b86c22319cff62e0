/*
 * Runs the shared SQL on one PostgreSQL session through libpq and turns the answers into plain
 * values. Queries, scripts, begin and commit first pass ensureOpen, which opens or resets the
 * session when needed. A query is prepared on its first run and found again by its address; its
 * values are then bound and the cells of the answer converted by column type. Failures pass
 * through check, which decides whether the caller sees a StoreError or one worth retrying;
 * rollback alone skips both steps, since it must not throw.
 */
#include "server/postgres_connection.h"

#include <libpq-fe.h>

#include <charconv>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {
namespace {

// Type ids of the columns our queries read (pg_type.oid).
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700,
              kFloat8 = 701;

// Owns one libpq result, so it is freed also when check or cellValue throws. PQclear accepts null.
struct Result {
  PGresult* r;
  ~Result() { PQclear(r); }
};

// A deadlock or a serialization conflict: the same transaction may pass on a second try.
bool retryable(const PGresult* r) {
  // The state is null for failures libpq reports itself, such as a lost connection; those are not
  // retried.
  const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  return state && (std::string_view(state) == "40001" || std::string_view(state) == "40P01");
}

// Keeps "ERROR: x" of "ERROR: x\nDETAIL: y", so what() stays on one line.
std::string firstLine(const char* message) {
  std::string text = message ? message : "unknown error";
  if (auto nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
  return text;
}

// Two statuses are accepted because a statement may answer rows or only finish. A null result
// means libpq could not even build one, so the message then comes from the connection.
void check(PGconn* conn, const PGresult* r, ExecStatusType wanted1, ExecStatusType wanted2) {
  const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (status == wanted1 || status == wanted2) return;
  const std::string why = "postgresql: " + firstLine(r ? PQresultErrorMessage(r) : PQerrorMessage(conn));
  if (r && retryable(r)) throw RetryableStoreError(why);
  throw StoreError(why);
}

// The cells arrive as text, since run asks for result format 0, and the column's type id picks the
// conversion. Types without a case, such as TEXT, stay strings.
SqlValue cellValue(const PGresult* r, int row, int column) {
  if (PQgetisnull(r, row, column)) return std::monostate{};
  const char* text = PQgetvalue(r, row, column);
  const auto length = static_cast<size_t>(PQgetlength(r, row, column));
  switch (PQftype(r, column)) {
    case kInt2:
    case kInt4:
    case kInt8: {
      int64_t v = 0;
      std::from_chars(text, text + length, v);
      return v;
    }
    case kFloat4:
    case kFloat8:
    {
      // PostgreSQL prints floats in the C locale's form, exact to the last bit.
      double v = 0;
      std::from_chars(text, text + length, v);
      return v;
    }
    case kBool:
      return static_cast<int64_t>(text[0] == 't' ? 1 : 0);
    case kBytea: {
      size_t size = 0;
      // libpq allocates the decoded bytes, so they go back through PQfreemem. The size is taken
      // from the call because a picture may hold zero bytes.
      unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
      if (!bytes) throw StoreError("postgresql: out of memory reading a picture");
      Blob blob{std::string(reinterpret_cast<const char*>(bytes), size)};
      PQfreemem(bytes);
      return blob;
    }
    default:
      return std::string(text, length);
  }
}

}  // namespace

// "a = ? AND b = ?" becomes "a = $1 AND b = $2". Quotes are not looked at, so a query must not
// hold a question mark inside a literal.
std::string numberedParameters(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  int n = 0;
  for (char c : text) {
    if (c == '?') {
      out += '$';
      out += std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

// Keyed by address, not text: two SqlQuery objects with equal text are prepared separately.
struct PostgresConnection::Prepared {
  std::unordered_map<const SqlQuery*, std::string> names;
};

PostgresConnection::PostgresConnection(std::string url)
    : url_(std::move(url)), prepared_(std::make_unique<Prepared>()) {
  ensureOpen();
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

void PostgresConnection::ensureOpen() {
  // PQstatus gives the last known state without asking the server, so the call that meets a broken
  // connection fails and the next one reopens it.
  if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
  if (conn_) {
    PQreset(conn_);
  } else {
    conn_ = PQconnectdb(url_.c_str());
  }
  // A new session knows none of the statements prepared on the old one.
  prepared_->names.clear();
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    const std::string why = firstLine(conn_ ? PQerrorMessage(conn_) : "out of memory");
    throw StoreError("postgresql: cannot connect: " + why);
  }
  // Notices ("relation already exists, skipping") are not news.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

// PQexec takes several statements in one text, which script relies on, and hands back the result
// of the last one run.
void PostgresConnection::simple(const char* sql) {
  ensureOpen();
  Result r{PQexec(conn_, sql)};
  check(conn_, r.r, PGRES_COMMAND_OK, PGRES_TUPLES_OK);
}

void PostgresConnection::script(std::string_view sql) {
  const std::string text(sql);
  simple(text.c_str());
}

SqlRows PostgresConnection::run(const SqlQuery& query, std::initializer_list<SqlValue> params) {
  ensureOpen();
  auto found = prepared_->names.find(&query);
  if (found == prepared_->names.end()) {
    // Names run q0, q1 and so on. The entry is added only after check passes, so a failed prepare
    // leaves its name free for the next try.
    const std::string name = "q" + std::to_string(prepared_->names.size());
    const std::string text = numberedParameters(query.text);
    Result r{PQprepare(conn_, name.c_str(), text.c_str(), 0, nullptr)};
    check(conn_, r.r, PGRES_COMMAND_OK, PGRES_COMMAND_OK);
    found = prepared_->names.emplace(&query, name).first;
  }

  // Numbers go as text in the C locale's form; pictures go as raw bytes.
  std::vector<std::string> texts;
  texts.reserve(params.size());
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const SqlValue& p : params) {
    if (const auto* i = std::get_if<int64_t>(&p)) {
      texts.push_back(std::to_string(*i));
    } else if (const auto* d = std::get_if<double>(&p)) {
      char buf[64];
      const auto end = std::to_chars(buf, buf + sizeof buf, *d).ptr;
      texts.emplace_back(buf, end);
    } else if (const auto* s = std::get_if<std::string>(&p)) {
      texts.push_back(*s);
    } else if (const auto* b = std::get_if<Blob>(&p)) {
      texts.push_back(b->bytes);
    } else {
      texts.emplace_back();
    }
  }
  // Pointers are taken only now that texts has stopped growing. NULL also added an empty entry
  // above, so texts[k] belongs to parameter k.
  size_t k = 0;
  for (const SqlValue& p : params) {
    const bool isNull = std::holds_alternative<std::monostate>(p);
    values.push_back(isNull ? nullptr : texts[k].data());
    lengths.push_back(static_cast<int>(texts[k].size()));
    // Format 1 sends raw bytes with their length; format 0 is text, which libpq reads up to the
    // closing zero and whose length it ignores.
    formats.push_back(std::holds_alternative<Blob>(p) ? 1 : 0);
    ++k;
  }

  Result r{PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(values.size()),
                          values.data(), lengths.data(), formats.data(), 0)};
  check(conn_, r.r, PGRES_TUPLES_OK, PGRES_COMMAND_OK);
  SqlRows out;
  const int rows = PQntuples(r.r), columns = PQnfields(r.r);
  out.rows.resize(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    auto& cells = out.rows[static_cast<size_t>(row)];
    cells.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) cells.push_back(cellValue(r.r, row, c));
  }
  return out;
}

void PostgresConnection::begin(bool write) {
  // Writers are kept apart by the row locks their statements take, and every
  // read-then-write of ours is a single statement, so READ COMMITTED serves them. A reader
  // of several statements sees them all from one snapshot.
  simple(write ? "BEGIN" : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

void PostgresConnection::commit() { simple("COMMIT"); }

void PostgresConnection::rollback() noexcept {
  // On a broken connection there is nothing to undo from here: the server drops an open
  // transaction together with its session.
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
  PQclear(PQexec(conn_, "ROLLBACK"));
}

}  // namespace server
