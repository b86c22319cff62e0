#include "server/batch_writer.h"

#include <gtest/gtest.h>

#include <thread>

#include "server/sqlite_connection.h"
#include "support/temp_dir.h"

namespace server {
namespace {

const SqlQuery kCreate{"CREATE TABLE IF NOT EXISTS t (k INTEGER PRIMARY KEY)"};
const SqlQuery kInsert{"INSERT INTO t (k) VALUES (?)"};
const SqlQuery kCount{"SELECT COUNT(*), COALESCE(SUM(k), 0) FROM t"};

// Writes that arrive together share a transaction; one that fails half-way must take none
// of its own rows and none of the others' with it.
TEST(BatchWriter, AFailingWriteIsUndoneAloneAndTheRestOfItsBatchIsKept) {
  TempDir dir;
  auto file = std::make_shared<SqliteFile>();
  file->path = dir.path() / "batch.sqlite";
  const auto open = [file] { return std::make_unique<SqliteConnection>(file); };
  BatchWriter writer(open);
  writer.run([](SqlConnection& c) { c.run(kCreate, {}); });

  constexpr int kThreads = 8, kEach = 50;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        const int64_t key = t * kEach + i + 1;
        try {
          writer.run([&](SqlConnection& c) {
            c.run(kInsert, {key});
            // Every third write fails after its insert, as a claim on a missing pool would.
            if (key % 3 == 0) throw StoreError("no such pool");
          });
        } catch (const StoreError&) {
          ++failures;
        }
      }
    });
  }
  for (auto& th : threads) th.join();

  int64_t expectedCount = 0, expectedSum = 0;
  for (int64_t key = 1; key <= kThreads * kEach; ++key) {
    if (key % 3 == 0) continue;
    ++expectedCount;
    expectedSum += key;
  }
  EXPECT_EQ(failures, kThreads * kEach - expectedCount);
  SqliteConnection reader(file);
  const SqlRows rows = reader.run(kCount, {});
  EXPECT_EQ(rows.integer(0, 0), expectedCount);
  EXPECT_EQ(rows.integer(0, 1), expectedSum);
}

TEST(BatchWriter, AWriteThatBreaksTheStatementFailsWithItsReason) {
  TempDir dir;
  auto file = std::make_shared<SqliteFile>();
  file->path = dir.path() / "batch.sqlite";
  BatchWriter writer([file] { return std::make_unique<SqliteConnection>(file); });
  writer.run([](SqlConnection& c) { c.run(kCreate, {}); });
  writer.run([](SqlConnection& c) { c.run(kInsert, {int64_t{1}}); });
  // A duplicate key: SQLite refuses the statement, and the writer goes on afterwards.
  EXPECT_THROW(writer.run([](SqlConnection& c) { c.run(kInsert, {int64_t{1}}); }), StoreError);
  writer.run([](SqlConnection& c) { c.run(kInsert, {int64_t{2}}); });
  SqliteConnection reader(file);
  EXPECT_EQ(reader.run(kCount, {}).integer(0, 0), 2);
}

}  // namespace
}  // namespace server
