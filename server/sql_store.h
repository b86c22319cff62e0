#pragma once

#include <memory>

#include "server/batch_writer.h"
#include "server/connection_pool.h"
#include "server/store.h"

namespace server {

// The store on any SQL database we speak to: one schema and one set of queries, written
// once in the SQL that SQLite and PostgreSQL share, run on connections from the pool.
//
// Tables: players (device → public id), profiles (one per machine and device), avatars
// (one picture per device, under a key that changes with each upload), pools (one per
// machine) and contributions (who paid into which pool, and when).
class SqlStore : public Store {
 public:
  enum class Writes { Concurrent, Batched };
  // Reads use up to `connections` connections at once. Writes share them, each in its own
  // transaction (PostgreSQL runs writers side by side), or go to one BatchWriter (SQLite
  // lets one writer in at a time).
  SqlStore(ConnectionPool::Opener open, size_t connections, Writes writes);

  void prepare(const std::vector<std::string>& games, int64_t seed) override;
  void saveProfile(const Profile& profile, int64_t now) override;
  std::vector<BoardRow> board(const std::string& game, const std::string& device,
                              int size) override;
  std::string saveAvatar(const std::string& device, const std::string& jpeg,
                         int64_t now) override;
  std::optional<std::string> avatar(const std::string& key) override;
  int64_t pool(const std::string& game) override;
  int64_t contribute(const std::string& game, const std::string& client, int64_t add,
                     int64_t cap, int64_t now) override;
  int64_t claim(const std::string& game, const std::string& client, int64_t seed,
                int64_t since) override;
  void forgetContributionsBefore(int64_t before) override;
  std::string snapshot() override;
  bool healthy() override;

 private:
  // Runs `work` as one transaction, again when the database asks for a second try.
  template <class Work>
  auto transaction(bool write, Work&& work);

  ConnectionPool pool_;
  std::unique_ptr<BatchWriter> writer_;
};

}  // namespace server
