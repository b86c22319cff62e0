/*
 * Runs a GameServer inside the test process and checks it over real HTTP on 127.0.0.1. The cases
 * open a SQLite store in a temporary folder, hand it to a server, start that on port 0 and send
 * requests through clientOf. Where a test has to block or break the store, it wraps the real one
 * in a GatedStore and keeps a reference, because the server then owns the object. The rate limit
 * case moves a clock by hand, so its result doesn't depend on how fast the test runs.
 */
#include "server/game_server.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>

#include "server_fixture.h"

namespace server::testing {
namespace {

// A store that passes everything to a real one, except that it can hold a profile save
// until the test lets it go, or fail every call with a message of its own.
class GatedStore : public Store {
 public:
  explicit GatedStore(std::unique_ptr<Store> inner) : inner_(std::move(inner)) {}

  void hold() { std::lock_guard lock(m_); held_ = true; }
  // The flag changes under the mutex, so a save that is about to wait can't miss it. The notify
  // comes after the unlock, so the woken save doesn't run straight into a locked mutex.
  void release() { { std::lock_guard lock(m_); held_ = false; } cv_.notify_all(); }
  // Returns after 10 s even when no save has come, without saying so; the caller has to ask
  // entered() afterwards. The flag is never reset, so it tells of the first save only.
  void waitUntilEntered() { std::unique_lock lock(m_); cv_.wait_for(lock, std::chrono::seconds(10), [&] { return entered_; }); }
  bool entered() { std::lock_guard lock(m_); return entered_; }
  void breakDown() { broken_ = true; }

  void prepare(const std::vector<std::string>& g, int64_t s) override { inner_->prepare(g, s); }
  // A broken store throws before it reports that a save was entered. A held save waits for
  // release() for at most 10 s and then goes on to the real store anyway, so a failed test can't
  // hang the server for good.
  void saveProfile(const Profile& p, int64_t now) override {
    check();
    std::unique_lock lock(m_);
    entered_ = true;
    cv_.notify_all();
    cv_.wait_for(lock, std::chrono::seconds(10), [&] { return !held_; });
    // The real save runs without the gate's mutex; otherwise saves on other server threads, and
    // the test's own hold() and entered(), would have to wait for it.
    lock.unlock();
    inner_->saveProfile(p, now);
  }
  std::vector<BoardRow> board(const std::string& g, const std::string& d, int s) override { check(); return inner_->board(g, d, s); }
  std::string saveAvatar(const std::string& d, const std::string& j, int64_t n) override { check(); return inner_->saveAvatar(d, j, n); }
  std::optional<std::string> avatar(const std::string& k) override { check(); return inner_->avatar(k); }
  int64_t pool(const std::string& g) override { check(); return inner_->pool(g); }
  int64_t contribute(const std::string& g, const std::string& c, int64_t a, int64_t cap, int64_t n) override { check(); return inner_->contribute(g, c, a, cap, n); }
  int64_t claim(const std::string& g, const std::string& c, int64_t s, int64_t since) override { check(); return inner_->claim(g, c, s, since); }
  void forgetContributionsBefore(int64_t b) override { inner_->forgetContributionsBefore(b); }
  std::string snapshot() override { return inner_->snapshot(); }
  // Reports the broken state as false instead of throwing, unlike the calls that go through
  // check().
  bool healthy() override { return !broken_ && inner_->healthy(); }

 private:
  // The message carries a path on purpose: if the server passed the exception's text on to a
  // client, the body comparison in the 503 case would fail.
  void check() const {
    if (broken_) throw StoreError("disk I/O error at /secret/path/server.sqlite");
  }
  std::unique_ptr<Store> inner_;
  std::mutex m_;
  std::condition_variable cv_;
  bool held_ = false, entered_ = false;
  // Atomic because the test thread sets it while server threads read it without taking m_.
  std::atomic<bool> broken_{false};
};

class EmbeddedServer : public ::testing::Test {
 protected:
  std::unique_ptr<GameServer> serverOn(std::unique_ptr<Store> store, ServerConfig config = {}) {
    if (config.games.empty()) config.games = shippedGames();
    // Overwrites whatever limit the caller's config holds, so a case about rate limiting has to
    // build its GameServer directly.
    config.rateLimit = 0;
    return std::make_unique<GameServer>(config, std::move(store));
  }
  std::unique_ptr<Store> sqlite(const std::string& file = "server.sqlite") {
    std::string error;
    auto store = openStore("sqlite:" + (dir.path() / file).string(), 4, error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  static httplib::Client clientOf(const GameServer& s) {
    httplib::Client c("127.0.0.1", s.port());
    // Longer than the 10 s a GatedStore holds a save, so the gate gives way before the client
    // does.
    c.set_read_timeout(15);
    c.set_tcp_nodelay(true);
    return c;
  }
  TempDir dir;
};

TEST_F(EmbeddedServer, PortZeroPicksAFreePortAndTheBaseUrlNamesIt) {
  auto a = serverOn(sqlite("a.sqlite"));
  auto b = serverOn(sqlite("b.sqlite"));
  ASSERT_TRUE(a->start("127.0.0.1", 0));
  ASSERT_TRUE(b->start("127.0.0.1", 0));
  EXPECT_GT(a->port(), 0);
  EXPECT_NE(a->port(), b->port());
  EXPECT_EQ(a->baseUrl(), "http://127.0.0.1:" + std::to_string(a->port()) + "/");
  EXPECT_EQ(clientOf(*a).Get("/health")->body, "OK");

  // A port that is taken is refused with a reason.
  auto c = serverOn(sqlite("c.sqlite"));
  std::string error;
  // The first server is still listening on this port, so the bind must fail and the reason must
  // name the port.
  EXPECT_FALSE(c->start("127.0.0.1", a->port(), &error));
  EXPECT_NE(error.find(std::to_string(a->port())), std::string::npos) << error;
  EXPECT_FALSE(c->running());
}

TEST_F(EmbeddedServer, ABadConfigurationIsRefusedAtStart) {
  ServerConfig config;
  config.games = {"Fruit Fiesta"};
  auto s = serverOn(sqlite(), config);
  std::string error;
  EXPECT_FALSE(s->start("127.0.0.1", 0, &error));
  EXPECT_NE(error.find("Fruit Fiesta"), std::string::npos) << error;
}

TEST_F(EmbeddedServer, ARequestUnderWayWhenStoppingStillGetsItsAnswer) {
  auto gated = std::make_unique<GatedStore>(sqlite());
  // Taken before the move. It stays valid as long as the server that owns the store, which is the
  // rest of the test.
  GatedStore& gate = *gated;
  auto s = serverOn(std::move(gated));
  ASSERT_TRUE(s->start("127.0.0.1", 0));
  // Closed before the request is sent, so the save can't slip through before the test looks.
  gate.hold();

  RankForm form;
  form.device = deviceOf(1);
  auto answer = std::async(std::launch::async, [&] { return clientOf(*s).Post("/Control.php", form.params()); });
  gate.waitUntilEntered();
  ASSERT_TRUE(gate.entered());
  // Runs on its own thread: a stop that waits for the held request would otherwise keep this
  // thread from reaching gate.release().
  auto stopped = std::async(std::launch::async, [&] { s->stop(); });
  gate.release();
  stopped.get();
  auto res = answer.get();
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "OK");
  EXPECT_FALSE(s->running());
  // The request was stored, and nothing listens any more.
  EXPECT_NE(s->store().snapshot().find(deviceOf(1)), std::string::npos);
  EXPECT_FALSE(clientOf(*s).Get("/health"));
}

TEST_F(EmbeddedServer, AFailingStoreAnswers503AndKeepsItsReasonToItself) {
  auto gated = std::make_unique<GatedStore>(sqlite());
  GatedStore& gate = *gated;
  auto s = serverOn(std::move(gated));
  ASSERT_TRUE(s->start("127.0.0.1", 0));
  // Broken only after the start, so that the server comes up on a working store.
  gate.breakDown();
  RankForm form;
  form.device = deviceOf(1);
  auto client = clientOf(*s);
  // Three of these reach store calls that throw, while /health goes through healthy(), which
  // returns false. Both ways must end in the same status and body.
  const std::function<httplib::Result()> requests[] = {
      [&] { return client.Post("/Control.php", form.params()); },
      [&] { return client.Post("/jackpot.php", httplib::Params{{"name", "FruitFiesta"}, {"add", "0"}, {"isJackpot", "False"}}); },
      [&] { return client.Get("/avatars/FruitFiesta/" + std::string(24, 'a') + ".jpg"); },
      [&] { return client.Get("/health"); },
  };
  for (const auto& request : requests) {
    auto res = request();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
    EXPECT_EQ(res->body, "Service unavailable");
  }
}

TEST_F(EmbeddedServer, EveryRouteIsRateLimitedPerClient) {
  // Shared between the test and the clock function copied into the config, so both see the same
  // time, in microseconds.
  auto now = std::make_shared<std::atomic<int64_t>>(ServerFixture::kStart);
  ServerConfig config;
  config.games = shippedGames();
  config.rateLimit = 5;
  config.rateBurst = 5;
  config.clock = [now] { return now->load(); };
  GameServer s(config, sqlite());
  ASSERT_TRUE(s.start("127.0.0.1", 0));
  auto client = clientOf(s);
  RankForm form;
  form.device = deviceOf(1);
  // Only 429 matters here. Any other status counts as let through, so the upload can do without a
  // device and a file.
  const std::function<int()> routes[] = {
      [&] { return client.Post("/Control.php", form.params())->status; },
      [&] { return client.Post("/jackpot.php", httplib::Params{{"name", "FruitFiesta"}, {"add", "0"}, {"isJackpot", "False"}})->status; },
      [&] { return client.Post("/uploadPNG.php", httplib::MultipartFormDataItems{{"game", "FruitFiesta", "", ""}})->status; },
      [&] { return client.Get("/avatars/FruitFiesta/" + std::string(24, 'a') + ".jpg")->status; },
      [&] { return client.Get("/health")->status; },
  };
  for (const auto& route : routes) {
    // The clock stands still, so the burst of 5 is spent by five requests and the sixth is
    // refused. Moving on by 1,000,000 microseconds at 5 per second gives 5 back, a full bucket for
    // the next route.
    for (int i = 0; i < 5; ++i) EXPECT_NE(route(), 429) << "request " << i;
    EXPECT_EQ(route(), 429);
    *now += 1'000'000;  // a second refills the bucket
  }
  EXPECT_NE(routes[4](), 429);
}

}  // namespace
}  // namespace server::testing
