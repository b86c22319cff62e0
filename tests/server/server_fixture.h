#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>

#include "server/game_server.h"
#include "server/open_store.h"
#include "support/temp_dir.h"
#include "support/temp_postgres.h"

namespace server::testing {

enum class StoreKind { Sqlite, Postgres };

inline std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info) {
  return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}
inline void PrintTo(StoreKind kind, std::ostream* os) {
  *os << (kind == StoreKind::Sqlite ? "SQLite" : "PostgreSQL");
}

// The machines the game ships, as the server is told about them.
inline const std::vector<std::string>& shippedGames() {
  static const std::vector<std::string> games = [] {
    std::string error;
    auto ids = gameIdsFromMachineFiles(SLOTS_SOURCE_DIR "/assets/machines", error);
    EXPECT_EQ(error, "");
    return ids;
  }();
  return games;
}

// A device id of the form the game makes: 32 hex digits, one per test player.
inline std::string deviceOf(int player) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x0000feed0000cafe%012d", 0x51075000 + player, player);
  return buf;
}

// A form post's fields in the order the game sends them.
struct RankForm {
  std::string type = "update";
  std::string game = "FruitFiesta";
  std::string name = "PLAYER";
  std::string device;
  std::string exp = "0";
  std::string level = "1";
  std::string credit = "6000000";
  std::string avatar = "-1";

  httplib::Params params() const {
    return {{"type", type}, {"game", game},   {"name", name},     {"device", device},
            {"exp", exp},   {"level", level}, {"credit", credit}, {"avatar", avatar}};
  }
};

// A game server on 127.0.0.1 at a free port, on a fresh store of the test's kind (a SQLite
// file in a temporary folder, or a new database on the program's PostgreSQL cluster), with
// a clock the test moves.
class ServerFixture {
 public:
  static constexpr int64_t kStart = 1'700'000'000'000'000;  // microseconds

  // Sets the server up; false when it could not, with the reason in problem().
  bool setUp(StoreKind kind, ServerConfig config = ServerConfig()) {
    if (config.games.empty()) config.games = shippedGames();
    config.rateLimit = rateLimit_;
    config.clock = [now = now_] { return now->load(); };
    if (kind == StoreKind::Sqlite) {
      url_ = "sqlite:" + (dir_.path() / "server.sqlite").string();
    } else {
      std::string error;
      TempPostgres* cluster = TempPostgres::shared(error);
      if (cluster) url_ = cluster->freshDatabase(error);
      if (url_.empty()) {
        postgresSkipped_ = TempPostgres::skipped();
        problem_ = "PostgreSQL could not be started for this test: " + error +
                   " (SLOTS_SKIP_POSTGRES=1 skips the PostgreSQL cases)";
        return false;
      }
    }
    config_ = config;
    return restart();
  }

  // A new server on the same store, as after a restart of the program.
  bool restart() {
    server_.reset();
    std::string error;
    auto store = openStore(url_, static_cast<size_t>(config_.threads), error);
    if (!store) {
      problem_ = "cannot open " + url_ + ": " + error;
      return false;
    }
    server_ = std::make_unique<GameServer>(config_, std::move(store));
    if (!server_->start("127.0.0.1", 0, &error)) {
      problem_ = "cannot start the server: " + error;
      return false;
    }
    return true;
  }

  const std::string& problem() const { return problem_; }
  bool postgresSkipped() const { return postgresSkipped_; }
  const std::string& storeUrl() const { return url_; }

  void setRateLimit(double perSecond) { rateLimit_ = perSecond; }
  void advance(int64_t seconds) { *now_ += seconds * 1'000'000; }

  GameServer& server() { return *server_; }
  Store& store() { return server_->store(); }
  const std::filesystem::path& folder() const { return dir_.path(); }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", server_->port());
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    c.set_write_timeout(10);
    // As curl does: without it a post's body waits for the ACK of its headers.
    c.set_tcp_nodelay(true);
    return c;
  }

  httplib::Result post(const std::string& path, const httplib::Params& params) const {
    return client().Post(path, params);
  }
  httplib::Result rank(const RankForm& form) const { return post("/Control.php", form.params()); }
  // The rows a "getrank" of this form answers; an empty array when the answer was not one.
  nlohmann::ordered_json board(RankForm form) const {
    form.type = "getrank";
    auto res = rank(form);
    if (!res || res->status != 200) return nlohmann::ordered_json::array();
    auto body = nlohmann::ordered_json::parse(res->body, nullptr, false);
    if (body.is_discarded() || !body.contains("Items")) return nlohmann::ordered_json::array();
    return body["Items"];
  }
  httplib::Result jackpot(const std::string& game, const std::string& add, bool claim) const {
    return post("/jackpot.php", {{"name", game}, {"add", add}, {"isJackpot", claim ? "True" : "False"}});
  }
  httplib::Result upload(const std::string& game, const std::string& device,
                         const std::string& bytes, const std::string& fileName = "x.jpg") const {
    httplib::MultipartFormDataItems items = {
        {"game", game, "", ""},
        {"device", device, "", ""},
        {"fileUpload", bytes, fileName, "application/octet-stream"}};
    return client().Post("/uploadPNG.php", items);
  }

 private:
  TempDir dir_;
  std::string url_, problem_;
  bool postgresSkipped_ = false;
  ServerConfig config_;
  double rateLimit_ = 0;
  std::shared_ptr<std::atomic<int64_t>> now_ = std::make_shared<std::atomic<int64_t>>(kStart);
  std::unique_ptr<GameServer> server_;
};

// The parameterised fixture: every case runs on SQLite and on PostgreSQL. Without a
// PostgreSQL cluster the PostgreSQL cases fail, unless SLOTS_SKIP_POSTGRES=1 skips them.
class ServerTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    if (fixture.setUp(GetParam(), config())) return;
    if (fixture.postgresSkipped()) GTEST_SKIP() << "SLOTS_SKIP_POSTGRES=1";
    FAIL() << fixture.problem();
  }
  virtual ServerConfig config() { return ServerConfig(); }

  ServerFixture fixture;
};

}  // namespace server::testing
