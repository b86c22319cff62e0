// The game server under load on loopback: client threads (8 to 32), each on one keep-alive
// connection, send what players send — a ranking "update" with every spin, a jackpot
// contribution with every spin and now and then a "getrank" — against a board of a few
// thousand players. Reports requests per second and latency percentiles for SQLite and for
// PostgreSQL (a cluster of its own, as the server tests make one).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "server/game_server.h"
#include "server/open_store.h"
#include "support/temp_dir.h"
#include "support/temp_postgres.h"

namespace {

// Shared out among the clients, not sent by each: 8, 16 and 32 clients send 6000, 3000 and 1500
// requests apiece. All three divide it evenly, so each run carries the same total.
constexpr int kRequests = 48000;
constexpr int kPlayers = 3000;
// A player's number modulo 3 picks its game. Seeding and the clients both use this rule, so a
// request names the game its player was stored under.
const std::vector<std::string> kGames = {"FruitFiesta", "PharaohsGold", "OceanRiches"};

// The same player number gives the same 32 hex digits, so clients can address seeded rows without
// sharing a list. Player 1 becomes 00000000be7c4001 followed by 0000000000000001.
std::string deviceOf(int player) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%016x%016x", 0xbe7c4000 + player, player);
  return buf;
}

// An empty result means no database could be had; the caller tests for it before opening a store.
std::string storeUrl(int kind, const TempDir& dir, std::string& error) {
  if (kind == 0) return "sqlite:" + (dir.path() / "bench.sqlite").string();
  TempPostgres* cluster = TempPostgres::shared(error);
  return cluster ? cluster->freshDatabase(error) : "";
}

void BM_ServerMixedLoad(benchmark::State& state) {
  TempDir dir;
  std::string error;
  const std::string url = storeUrl(static_cast<int>(state.range(0)), dir, error);
  const int clientCount = static_cast<int>(state.range(1));
  const int perClient = kRequests / clientCount;
  server::ServerConfig config;
  config.games = kGames;
  config.threads = 2 * clientCount;
  config.rateLimit = 0;  // every request comes from one loopback address
  // An empty url skips the opening, so the error left by storeUrl is the one reported below.
  auto store = url.empty() ? nullptr : server::openStore(url, static_cast<size_t>(config.threads), error);
  if (!store) {
    state.SkipWithError(("no store: " + error).c_str());
    return;
  }
  server::GameServer gameServer(config, std::move(store));
  // Port 0 lets the system choose a free port, which the clients then read from port().
  if (!gameServer.start("127.0.0.1", 0, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A fixed seed fills the board with the same values on every run, for either store.
  std::mt19937 seed(7);
  for (int p = 0; p < kPlayers; ++p) {
    server::Profile profile{kGames[static_cast<size_t>(p) % kGames.size()], deviceOf(p), "Player", static_cast<int64_t>(seed() % 5000000), 1 + static_cast<int>(seed() % 80), 6e6, 1};
    gameServer.store().saveProfile(profile, server::systemMicros());
  }

  std::vector<double> latencies;
  int64_t failures = 0;
  for (auto _ : state) {
    // Sized before any thread starts and never resized after, so each client writes to its own
    // element without a lock. Only the failure count is shared, hence the atomic.
    std::vector<std::vector<double>> perClientLatency(static_cast<size_t>(clientCount));
    std::atomic<int64_t> failed{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < clientCount; ++t) {
      // t is copied because the loop changes it while threads are starting; the rest outlives
      // them, as they are joined below.
      clients.emplace_back([&, t] {
        // Seeds 1, 2, 3 and so on give each client its own sequence, repeatable between runs.
        std::mt19937 random(static_cast<unsigned>(t + 1));
        httplib::Client client("127.0.0.1", gameServer.port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        auto& mine = perClientLatency[static_cast<size_t>(t)];
        mine.reserve(static_cast<size_t>(perClient));
        for (int i = 0; i < perClient; ++i) {
          const int player = static_cast<int>(random() % kPlayers);
          const std::string& game = kGames[static_cast<size_t>(player) % kGames.size()];
          const unsigned kind = random() % 20;  // 9 in 20 updates, 9 contributions, 2 getranks
          httplib::Params form;
          std::string path;
          if (kind < 9) {
            path = "/jackpot.php";
            form = {{"name", game}, {"add", std::to_string(1 + random() % 90000)}, {"isJackpot", "False"}};
          } else {
            path = "/Control.php";
            form = {{"type", kind < 18 ? "update" : "getrank"}, {"game", game}, {"name", "Player"},
                    {"device", deviceOf(player)}, {"exp", std::to_string(random() % 5'000'000)},
                    {"level", "12"}, {"credit", "6000000"}, {"avatar", "1"}};
          }
          // Only the post is timed. Building the form stays out of the latency, though it still
          // counts in the run's wall time.
          const auto start = std::chrono::steady_clock::now();
          auto res = client.Post(path, form);
          const auto end = std::chrono::steady_clock::now();
          // No answer at all counts as a failure, like any status but 200. Its time is still
          // recorded, so failures weigh in the percentiles and in the request rate.
          if (!res || res->status != 200) ++failed;
          mine.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
      });
    }
    // Every client must have ended before its latencies are read and merged.
    for (auto& c : clients) c.join();
    for (auto& mine : perClientLatency) latencies.insert(latencies.end(), mine.begin(), mine.end());
    failures += failed;
  }
  gameServer.stop();

  std::sort(latencies.begin(), latencies.end());
  const auto percentile = [&](double p) {
    // Needs the sorted list. The fraction is cut off: with 48000 values, p99 is index 47519, from
    // 0.99 * 47999 = 47519.01.
    return latencies.empty() ? 0.0 : latencies[static_cast<size_t>(p * static_cast<double>(latencies.size() - 1))];
  };
  state.SetItemsProcessed(static_cast<int64_t>(latencies.size()));
  state.counters["req/s"] = benchmark::Counter(static_cast<double>(latencies.size()), benchmark::Counter::kIsRate);
  state.counters["p50_ms"] = percentile(0.50);
  state.counters["p99_ms"] = percentile(0.99);
  state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
  state.counters["failed"] = static_cast<double>(failures);
  state.SetLabel(state.range(0) == 0 ? "sqlite" : "postgresql");
}
// Arguments: the store (0 SQLite, 1 PostgreSQL) and the number of clients.
BENCHMARK(BM_ServerMixedLoad)
    ->ArgsProduct({{0, 1}, {8, 16, 32}})
    ->ArgNames({"store", "clients"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
