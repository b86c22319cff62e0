#include "server/jackpot_service.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "server_fixture.h"

namespace server::testing {
namespace {

constexpr int64_t kSeed = 10'000'000;

class Jackpot : public ServerTest {
 protected:
  // The answer as a number; -1 when there was none or it was not 200.
  int64_t ask(const std::string& game, int64_t add, bool claim) {
    auto res = fixture.jackpot(game, std::to_string(add), claim);
    if (!res || res->status != 200) return -1;
    return std::stoll(res->body);
  }
};

TEST_P(Jackpot, ThePoolStartsAtItsSeedAndGrowsByEachContribution) {
  EXPECT_EQ(ask("FruitFiesta", 0, false), kSeed);
  EXPECT_EQ(ask("FruitFiesta", 45000, false), kSeed + 45000);
  EXPECT_EQ(ask("FruitFiesta", 5, false), kSeed + 45005);
  EXPECT_EQ(ask("FruitFiesta", 0, false), kSeed + 45005);
  // Each machine has its own pool.
  EXPECT_EQ(ask("OceanRiches", 0, false), kSeed);
}

TEST_P(Jackpot, AClaimTakesThePoolOnceAndLeavesTheSeed) {
  ask("PharaohsGold", 45000, false);
  EXPECT_EQ(ask("PharaohsGold", 0, true), kSeed + 45000);
  EXPECT_EQ(ask("PharaohsGold", 0, false), kSeed);
  // The contribution behind the claim is used up: a second claim wins nothing.
  EXPECT_EQ(ask("PharaohsGold", 0, true), 0);
  EXPECT_EQ(ask("PharaohsGold", 0, false), kSeed);
}

TEST_P(Jackpot, AClaimNeedsAContributionToThatPoolWithinTheLastMinute) {
  EXPECT_EQ(ask("FruitFiesta", 0, true), 0);  // never contributed
  ask("OceanRiches", 100, false);
  EXPECT_EQ(ask("FruitFiesta", 0, true), 0);  // contributed to another pool
  ask("FruitFiesta", 100, false);
  fixture.advance(61);
  EXPECT_EQ(ask("FruitFiesta", 0, true), 0);  // too long ago
  EXPECT_EQ(ask("FruitFiesta", 0, false), kSeed + 100);
  ask("FruitFiesta", 100, false);
  fixture.advance(59);
  EXPECT_EQ(ask("FruitFiesta", 0, true), kSeed + 200);
}

TEST_P(Jackpot, ThePoolStopsAtItsCap) {
  const int64_t cap = ServerConfig().jackpotCap;
  const int64_t top = ServerConfig().maxContribution;
  int64_t pool = kSeed;
  for (int i = 0; i < 20; ++i) pool = ask("FruitFiesta", top, false);
  EXPECT_EQ(pool, cap);
  EXPECT_EQ(ask("FruitFiesta", 0, true), cap);
}

TEST_P(Jackpot, PoolsSurviveARestartOfTheServer) {
  ask("FruitFiesta", 777, false);
  ASSERT_TRUE(fixture.restart());
  EXPECT_EQ(ask("FruitFiesta", 0, false), kSeed + 777);
}

// Many players spinning and hitting at once: every coin paid in comes out exactly once,
// in a claim or in the pool that is left, and every won claim started a fresh seed.
TEST_P(Jackpot, ConcurrentContributionsAndClaimsAccountForEveryCoinOnce) {
  constexpr int kThreads = 8, kRequests = 60;
  std::atomic<int64_t> added{0}, won{0}, wins{0}, failures{0};
  std::vector<std::thread> players;
  for (int t = 0; t < kThreads; ++t) {
    players.emplace_back([&, t] {
      std::mt19937 random(static_cast<unsigned>(t));
      auto client = fixture.client();
      client.set_keep_alive(true);
      for (int i = 0; i < kRequests; ++i) {
        const bool claim = random() % 5 == 0;
        const int64_t add = claim ? 0 : static_cast<int64_t>(random() % 90000) + 1;
        auto res = client.Post("/jackpot.php", httplib::Params{{"name", "FruitFiesta"},
                                                               {"add", std::to_string(add)},
                                                               {"isJackpot", claim ? "True" : "False"}});
        if (!res || res->status != 200) {
          ++failures;
          continue;
        }
        if (claim) {
          const int64_t amount = std::stoll(res->body);
          won += amount;
          if (amount > 0) ++wins;
        } else {
          added += add;
        }
      }
    });
  }
  for (auto& p : players) p.join();
  EXPECT_EQ(failures, 0);
  EXPECT_GT(wins, 0);
  const int64_t left = ask("FruitFiesta", 0, false);
  EXPECT_EQ(won + left, kSeed * (wins + 1) + added);
}

INSTANTIATE_TEST_SUITE_P(Stores, Jackpot, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         storeKindName);

}  // namespace
}  // namespace server::testing
