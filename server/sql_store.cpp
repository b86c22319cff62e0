/*
 * Keeps players, profiles, pictures, jackpot pools and recent contributions in SQL shared by both
 * databases. Each operation hands its statements to transaction as a function, which runs them on
 * a pooled connection or, for batched writes, through the single writer. prepare must run first,
 * because it creates the tables and the pools that contribute, claim and pool expect to find.
 * Rules that must hold between clients, such as one payout per contribution, rest on single
 * statements that read and write together.
 */
#include "server/sql_store.h"

#include <cstdio>
#include <string>

#include "server/random_id.h"

namespace server {
namespace {

// {BLOB} is the one type the two databases spell differently.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  device TEXT PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS profiles (
  game TEXT NOT NULL,
  device TEXT NOT NULL REFERENCES players (device),
  name TEXT NOT NULL,
  exp BIGINT NOT NULL,
  level INTEGER NOT NULL,
  credit DOUBLE PRECISION NOT NULL,
  avatar INTEGER NOT NULL,
  joined BIGINT NOT NULL,
  PRIMARY KEY (game, device)
);
CREATE INDEX IF NOT EXISTS profiles_by_rank
  ON profiles (game, exp DESC, level DESC, joined, device);
CREATE TABLE IF NOT EXISTS avatars (
  device TEXT PRIMARY KEY REFERENCES players (device),
  avatar_key TEXT NOT NULL UNIQUE,
  jpeg {BLOB} NOT NULL,
  uploaded BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS pools (
  game TEXT PRIMARY KEY,
  amount BIGINT NOT NULL,
  paid BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS contributions (
  game TEXT NOT NULL,
  client TEXT NOT NULL,
  last_at BIGINT NOT NULL,
  PRIMARY KEY (game, client)
);
)sql";

// An existing pool keeps its amount, so starting the server again does not reset a jackpot.
const SqlQuery kSeedPool{
    "INSERT INTO pools (game, amount, paid) VALUES (?, ?, 0) ON CONFLICT (game) DO NOTHING"};

// A known device keeps its first public id; the new one passed in is dropped.
const SqlQuery kAddPlayer{
    "INSERT INTO players (device, public_id) VALUES (?, ?) ON CONFLICT (device) DO NOTHING"};

// The first time counts as the day the player joined: it breaks ties in the ranking.
const SqlQuery kSaveProfile{
    "INSERT INTO profiles (game, device, name, exp, level, credit, avatar, joined) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (game, device) DO UPDATE SET "
    "name = excluded.name, exp = excluded.exp, level = excluded.level, "
    "credit = excluded.credit, avatar = excluded.avatar"};

// The ranking order: most experience, then highest level, then who joined first.
#define SLOTS_BOARD_COLUMNS                                                           \
  "SELECT p.device, pl.public_id, p.name, p.exp, p.level, p.credit, p.avatar, "       \
  "a.avatar_key, p.joined FROM profiles p JOIN players pl ON pl.device = p.device "   \
  "LEFT JOIN avatars a ON a.device = p.device "

// The device ends the order so that no two rows tie, which keeps ranks stable between reads.
// kRowsAhead must follow the same order.
const SqlQuery kBoardTop{SLOTS_BOARD_COLUMNS
                         "WHERE p.game = ? ORDER BY p.exp DESC, p.level DESC, p.joined, "
                         "p.device LIMIT ?"};
const SqlQuery kBoardOwn{SLOTS_BOARD_COLUMNS "WHERE p.game = ? AND p.device = ?"};
#undef SLOTS_BOARD_COLUMNS

// Rows ahead of (exp, level, joined, device) in the ranking order; the first condition
// lets the index skip everyone with less experience.
const SqlQuery kRowsAhead{
    "SELECT COUNT(*) FROM profiles WHERE game = ? AND exp >= ? AND (exp > ? OR level > ? "
    "OR (level = ? AND (joined < ? OR (joined = ? AND device < ?))))"};

// A new upload overwrites the device's row along with its key, so the old key finds nothing
// afterwards.
const SqlQuery kSaveAvatar{
    "INSERT INTO avatars (device, avatar_key, jpeg, uploaded) VALUES (?, ?, ?, ?) "
    "ON CONFLICT (device) DO UPDATE SET avatar_key = excluded.avatar_key, "
    "jpeg = excluded.jpeg, uploaded = excluded.uploaded"};
const SqlQuery kAvatarByKey{"SELECT jpeg FROM avatars WHERE avatar_key = ?"};

const SqlQuery kPool{"SELECT amount FROM pools WHERE game = ?"};
// One row per client and machine, holding only the latest time: several contributions still
// entitle to one claim.
const SqlQuery kNoteContribution{
    "INSERT INTO contributions (game, client, last_at) VALUES (?, ?, ?) "
    "ON CONFLICT (game, client) DO UPDATE SET last_at = excluded.last_at"};
// Both parameters of the sum are typed, so PostgreSQL need not guess what a CASE yields.
const SqlQuery kAddToPool{
    "UPDATE pools SET amount = CASE WHEN amount + CAST(? AS BIGINT) > CAST(? AS BIGINT) "
    "THEN CAST(? AS BIGINT) ELSE amount + CAST(? AS BIGINT) END WHERE game = ? "
    "RETURNING amount"};
// Taking the note is what entitles the claim: of two claims racing for one contribution,
// the second finds it gone.
const SqlQuery kTakeContribution{
    "DELETE FROM contributions WHERE game = ? AND client = ? AND last_at >= ? "
    "RETURNING last_at"};
// One statement pays and resets: the right-hand sides read the row as it was.
const SqlQuery kPayPool{
    "UPDATE pools SET paid = amount, amount = CAST(? AS BIGINT) WHERE game = ? RETURNING paid"};
const SqlQuery kForgetContributions{"DELETE FROM contributions WHERE last_at < ?"};

const SqlQuery kAlive{"SELECT 1"};
// The fixed order in these listings makes two snapshots of equal data come out as equal text.
const SqlQuery kAllPlayers{"SELECT device, public_id FROM players ORDER BY device"};
const SqlQuery kAllProfiles{
    "SELECT game, device, name, exp, level, credit, avatar, joined FROM profiles "
    "ORDER BY game, device"};
const SqlQuery kAllAvatars{
    "SELECT device, avatar_key, jpeg, uploaded FROM avatars ORDER BY device"};
const SqlQuery kAllPools{"SELECT game, amount, paid FROM pools ORDER BY game"};
const SqlQuery kAllContributions{
    "SELECT game, client, last_at FROM contributions ORDER BY game, client"};

std::string schemaFor(SqlDialect dialect) {
  std::string sql = kSchema;
  const std::string blob = dialect == SqlDialect::Postgres ? "BYTEA" : "BLOB";
  // Replaces one occurrence, which is all the schema has; 6 is the length of "{BLOB}". A second
  // picture column would need a loop here.
  sql.replace(sql.find("{BLOB}"), 6, blob);
  return sql;
}

// Cells are read by position, so the numbers must match SLOTS_BOARD_COLUMNS. The rank is left to
// the caller, and column 8, joined, is read only by board.
BoardRow boardRow(const SqlRows& r, size_t i) {
  BoardRow row;
  row.device = r.text(i, 0);
  row.publicId = r.text(i, 1);
  row.name = r.text(i, 2);
  row.exp = r.integer(i, 3);
  row.level = static_cast<int32_t>(r.integer(i, 4));
  row.credit = r.real(i, 5);
  row.avatar = static_cast<int32_t>(r.integer(i, 6));
  // The LEFT JOIN gives NULL for a device without a picture; avatarKey is then empty.
  row.avatarKey = r.isNull(i, 7) ? "" : r.text(i, 7);
  return row;
}

// FNV-1a: enough to tell two pictures apart in a snapshot.
uint64_t checksum(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string snapshotCell(const SqlValue& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) {
    char buf[40];
    // 17 significant digits tell any two different doubles apart.
    std::snprintf(buf, sizeof buf, "%.17g", *d);
    return buf;
  }
  if (const auto* s = std::get_if<std::string>(&v)) return '"' + *s + '"';
  if (const auto* b = std::get_if<Blob>(&v))
    return "<" + std::to_string(b->bytes.size()) + " bytes " + std::to_string(checksum(b->bytes)) + ">";
  return "NULL";
}

}  // namespace

// With batched writes, the writer gets the same opener as the pool; reads still use the pool.
SqlStore::SqlStore(ConnectionPool::Opener open, size_t connections, Writes writes)
    : pool_(open, connections),
      writer_(writes == Writes::Batched ? std::make_unique<BatchWriter>(open) : nullptr) {}

// Runs work inside a transaction and returns its result. After a retryable failure work runs again
// from the start, so it must not change anything outside the database that a second run would
// spoil. It must also return a value, since the result is held until after the commit; that is why
// callers with nothing to say return 0.
template <class Work>
auto SqlStore::transaction(bool write, Work&& work) {
  if (write && writer_) {
    // The result type is worked out from work itself. The optional lets it be filled from inside
    // the callback without needing a default value, and it is read once run has returned.
    std::optional<decltype(work(std::declval<SqlConnection&>()))> result;
    writer_->run([&](SqlConnection& c) { result = work(c); });
    return std::move(*result);
  }
  constexpr int kTries = 5;
  auto connection = pool_.acquire();
  for (int attempt = 1;; ++attempt) {
    // Outside the try: when begin fails there is no transaction to roll back, and the error goes
    // straight to the caller.
    connection->begin(write);
    try {
      auto result = work(*connection);
      connection->commit();
      return result;
    } catch (const RetryableStoreError&) {
      connection->rollback();
      // The fifth failure in a row is passed on; before that, the loop begins a new transaction on
      // the same connection.
      if (attempt == kTries) throw;
    } catch (...) {
      // The connection returns to the pool on the way out, so the transaction has to be closed
      // first or the next user would inherit it.
      connection->rollback();
      throw;
    }
  }
}

// Can be repeated on each start: the tables are created only if absent and pools that exist are
// left alone. Machines added to the list get a pool at the seed.
void SqlStore::prepare(const std::vector<std::string>& games, int64_t seed) {
  transaction(true, [&](SqlConnection& c) {
    c.script(schemaFor(c.dialect()));
    for (const auto& game : games) c.run(kSeedPool, {game, seed});
    return 0;
  });
}

void SqlStore::saveProfile(const Profile& p, int64_t now) {
  // Drawn before the transaction, so a retry inserts the same id. It is used only if the device is
  // new.
  const std::string publicId = randomId();
  transaction(true, [&](SqlConnection& c) {
    // The player's row comes first because the profile's device refers to it.
    c.run(kAddPlayer, {p.device, publicId});
    c.run(kSaveProfile, {p.game, p.device, p.name, p.exp, static_cast<int64_t>(p.level),
                         p.credit, static_cast<int64_t>(p.avatar), now});
    return 0;
  });
}

std::vector<BoardRow> SqlStore::board(const std::string& game, const std::string& device,
                                      int size) {
  return transaction(false, [&](SqlConnection& c) {
    std::vector<BoardRow> rows;
    const SqlRows top = c.run(kBoardTop, {game, static_cast<int64_t>(size)});
    bool ownListed = false;
    for (size_t i = 0; i < top.size(); ++i) {
      rows.push_back(boardRow(top, i));
      // The rows come in ranking order, so the position gives the rank, counted from 1.
      rows.back().rank = static_cast<int64_t>(i) + 1;
      ownListed = ownListed || rows.back().device == device;
    }
    // A player outside the leading rows is added at the end with the true rank. With size 10 and
    // 14 rows ahead, the answer has 11 rows and the last one has rank 15. A device without a
    // profile on this machine adds nothing.
    if (!ownListed) {
      const SqlRows own = c.run(kBoardOwn, {game, device});
      if (!own.empty()) {
        BoardRow row = boardRow(own, 0);
        const int64_t joined = own.integer(0, 8);
        // Values repeat because each question mark takes its own parameter: experience for >= and
        // >, level for > and =, joined for < and =.
        const SqlRows ahead =
            c.run(kRowsAhead, {game, row.exp, row.exp, static_cast<int64_t>(row.level),
                               static_cast<int64_t>(row.level), joined, joined, device});
        row.rank = ahead.integer(0, 0) + 1;
        rows.push_back(std::move(row));
      }
    }
    return rows;
  });
}

std::string SqlStore::saveAvatar(const std::string& device, const std::string& jpeg,
                                 int64_t now) {
  const std::string publicId = randomId();
  // A new key for every upload, so one key never stands for two different pictures of a device.
  const std::string key = randomId();
  transaction(true, [&](SqlConnection& c) {
    // A picture may arrive before any profile, so the player's row it refers to is made here as
    // well.
    c.run(kAddPlayer, {device, publicId});
    c.run(kSaveAvatar, {device, key, Blob{jpeg}, now});
    return 0;
  });
  return key;
}

std::optional<std::string> SqlStore::avatar(const std::string& key) {
  return transaction(false, [&](SqlConnection& c) -> std::optional<std::string> {
    const SqlRows r = c.run(kAvatarByKey, {key});
    // An unknown key is an ordinary answer, not an error.
    if (r.empty()) return std::nullopt;
    return r.text(0, 0);
  });
}

int64_t SqlStore::pool(const std::string& game) {
  return transaction(false, [&](SqlConnection& c) -> int64_t {
    const SqlRows r = c.run(kPool, {game});
    if (r.empty()) throw StoreError("no jackpot pool for " + game);
    return r.integer(0, 0);
  });
}

int64_t SqlStore::contribute(const std::string& game, const std::string& client, int64_t add,
                             int64_t cap, int64_t now) {
  // Contribution first, pool second, in every transaction that touches both: two of them
  // never wait on each other's rows in opposite order.
  return transaction(true, [&](SqlConnection& c) -> int64_t {
    c.run(kNoteContribution, {game, client, now});
    // The order follows the CASE: add and cap for the test, cap for the full pool, add for the
    // sum. With 950 in the pool, a cap of 1000 and 100 added, the pool stops at 1000.
    const SqlRows r = c.run(kAddToPool, {add, cap, cap, add, game});
    // Throwing rolls the transaction back, so the contribution noted above does not stay either.
    if (r.empty()) throw StoreError("no jackpot pool for " + game);
    return r.integer(0, 0);
  });
}

int64_t SqlStore::claim(const std::string& game, const std::string& client, int64_t seed,
                        int64_t since) {
  return transaction(true, [&](SqlConnection& c) -> int64_t {
    // No note at or after since means no right to the pool, and 0 says so. An older note is left
    // in place for forgetContributionsBefore.
    if (c.run(kTakeContribution, {game, client, since}).empty()) return 0;
    // A pool of 5000 with seed 1000 returns 5000 and stands at 1000 afterwards. If the pool is
    // missing, the throw below also brings the taken note back.
    const SqlRows r = c.run(kPayPool, {seed, game});
    if (r.empty()) throw StoreError("no jackpot pool for " + game);
    return r.integer(0, 0);
  });
}

void SqlStore::forgetContributionsBefore(int64_t before) {
  transaction(true, [&](SqlConnection& c) {
    c.run(kForgetContributions, {before});
    return 0;
  });
}

std::string SqlStore::snapshot() {
  // All tables are read in one transaction rather than one each, so that the parts of the text
  // belong together.
  return transaction(false, [&](SqlConnection& c) {
    std::string out;
    const std::pair<const char*, const SqlQuery*> tables[] = {
        {"players", &kAllPlayers}, {"profiles", &kAllProfiles}, {"avatars", &kAllAvatars},
        {"pools", &kAllPools},     {"contributions", &kAllContributions}};
    for (const auto& [name, query] : tables) {
      out += name;
      out += ":\n";
      for (const auto& row : c.run(*query, {}).rows) {
        for (const auto& cell : row) out += ' ' + snapshotCell(cell);
        out += '\n';
      }
    }
    return out;
  });
}

bool SqlStore::healthy() {
  // Runs a trivial query through the same path as the real reads. A StoreError on the way counts
  // as unhealthy; other exceptions pass through.
  try {
    return transaction(false, [&](SqlConnection& c) { return !c.run(kAlive, {}).empty(); });
  } catch (const StoreError&) {
    return false;
  }
}

}  // namespace server
