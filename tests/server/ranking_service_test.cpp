/*
 * Posts profiles for several devices through ServerFixture and checks the board the server
 * answers. A player's index in its vector decides its device id, so join and asPlayer speak for
 * the same player when given the same index. A board request carries a whole profile too, and its
 * values show up in the asking player's row, which is why the cases repeat that player's real
 * data. Each case starts on a fresh store and runs once per store kind.
 */
#include "server/ranking_service.h"

#include <gtest/gtest.h>

#include <set>

#include "server/random_id.h"
#include "server_fixture.h"

namespace server::testing {
namespace {

// Names may repeat, as in the cases where everybody is "P"; the position in the vector is what
// identifies a player.
struct Player {
  const char* name;
  int64_t exp;
  int level;
};

// Joins the players in order (their first request), each with its own device.
void join(ServerFixture& f, const std::vector<Player>& players, const std::string& game = "FruitFiesta") {
  for (size_t i = 0; i < players.size(); ++i) {
    RankForm form;
    form.game = game;
    // Counting starts at 0 in each call, so joining a second game reuses the same devices there.
    form.device = deviceOf(static_cast<int>(i));
    form.name = players[i].name;
    form.exp = std::to_string(players[i].exp);
    form.level = std::to_string(players[i].level);
    auto res = f.rank(form);
    // A fatal assertion returns from the function it stands in, and GoogleTest allows that only
    // where the return type is void.
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    // Gives each player a different joining time, so that ties on experience and level have one
    // right order.
    f.advance(1);
  }
}

// Leaves the game at the form's default, FruitFiesta; a caller that wants another board sets it
// afterwards.
RankForm asPlayer(int i, const Player& p) {
  RankForm form;
  form.device = deviceOf(i);
  form.name = p.name;
  form.exp = std::to_string(p.exp);
  form.level = std::to_string(p.level);
  return form;
}

std::vector<std::string> column(const nlohmann::ordered_json& rows, const char* field) {
  std::vector<std::string> out;
  // Strings are taken as they are, since dump() would put quotes around them. Other values become
  // their JSON text, so the number 12 in Level compares as "12".
  for (const auto& row : rows) out.push_back(row[field].is_string() ? row[field].get<std::string>() : row[field].dump());
  return out;
}

using Ranking = ServerTest;

TEST_P(Ranking, RanksByExperienceThenLevelThenWhoJoinedFirst) {
  const std::vector<Player> players = {
      {"Ann", 500, 3}, {"Ben", 500, 5}, {"Cid", 900, 2}, {"Dot", 500, 5}, {"Eve", 100, 9}};
  join(fixture, players);
  const auto rows = fixture.board(asPlayer(4, players[4]));
  // Ben and Dot tie on 500 and level 5, and Ben joined earlier. Ann joined before both but has
  // level 3, and Eve's level 9 doesn't help against her lower experience.
  EXPECT_EQ(column(rows, "Name"), (std::vector<std::string>{"Cid", "Ben", "Dot", "Ann", "Eve"}));
  // Ties share no rank: the leader's is exactly "1" and the rest count on from there.
  EXPECT_EQ(column(rows, "Rank"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(column(rows, "Level"), (std::vector<std::string>{"2", "5", "5", "3", "9"}));
  EXPECT_EQ(column(rows, "EXP"), (std::vector<std::string>{"900", "500", "500", "500", "100"}));
}

TEST_P(Ranking, EveryRowHasTheSevenFieldsInOrderWithGroupedNumbers) {
  RankForm form;
  form.device = deviceOf(1);
  form.name = "Mia";
  form.exp = "1234567";
  form.level = "12";
  // Credit may arrive in scientific notation; the board must show it written out and grouped.
  form.credit = "1.5E+15";
  form.avatar = "3";
  const auto rows = fixture.board(form);
  ASSERT_EQ(rows.size(), 1u);
  std::vector<std::string> keys;
  // Works because the rows are ordered_json, which keeps the order of the answer; plain
  // nlohmann::json would sort the keys.
  for (const auto& [key, value] : rows[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"User", "Name", "EXP", "Level", "Rank", "Credit", "Avatar"}));
  EXPECT_EQ(rows[0]["EXP"], "1,234,567");
  EXPECT_EQ(rows[0]["Level"], 12);
  EXPECT_EQ(rows[0]["Credit"], "1,500,000,000,000,000");
  EXPECT_EQ(rows[0]["Avatar"], "3");
}

TEST_P(Ranking, OwnRowBeyondTheBoardComesLastWithItsTrueRank) {
  std::vector<Player> players;
  // Experience falls by 10 per player: 1000, 990 and so on. Player 12 has 880 with twelve players
  // above, hence rank 13, and player 3 has 970, hence rank 4.
  for (int i = 0; i < 15; ++i) players.push_back({"P", 1000 - i * 10, 1});
  join(fixture, players);

  const auto far = fixture.board(asPlayer(12, players[12]));
  ASSERT_EQ(far.size(), 11u);  // ten leaders and the player's own row
  EXPECT_EQ(far[10]["Rank"], "13");
  EXPECT_EQ(far[10]["User"], deviceOf(12));
  EXPECT_EQ(far[9]["Rank"], "10");

  // A leader is listed once, in its place.
  const auto near = fixture.board(asPlayer(3, players[3]));
  ASSERT_EQ(near.size(), 10u);
  EXPECT_EQ(near[3]["User"], deviceOf(3));
  EXPECT_EQ(near[3]["Rank"], "4");
}

TEST_P(Ranking, AnUpdateRefreshesTheProfileAndMovesThePlayer) {
  const std::vector<Player> players = {{"Ann", 300, 1}, {"Ben", 200, 1}};
  join(fixture, players);
  RankForm ben = asPlayer(1, players[1]);
  // One point more than Ann's 300, just enough to pass her.
  ben.exp = "301";
  ben.name = "Benny";
  auto res = fixture.rank(ben);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  const auto rows = fixture.board(asPlayer(0, players[0]));
  EXPECT_EQ(column(rows, "Name"), (std::vector<std::string>{"Benny", "Ann"}));
}

TEST_P(Ranking, EachMachineHasItsOwnBoard) {
  join(fixture, {{"Ann", 300, 1}}, "FruitFiesta");
  join(fixture, {{"Ann", 300, 1}, {"Ben", 400, 1}}, "OceanRiches");
  RankForm ann = asPlayer(0, {"Ann", 300, 1});
  EXPECT_EQ(fixture.board(ann).size(), 1u);
  ann.game = "OceanRiches";
  EXPECT_EQ(column(fixture.board(ann), "Name"), (std::vector<std::string>{"Ben", "Ann"}));
}

TEST_P(Ranking, NoAnswerCarriesAnotherPlayersDeviceId) {
  std::vector<Player> players;
  // Experience runs from 100 to 111 without repeats, so name and experience together identify a
  // player below. Players 0 and 1 fall outside the ten leaders, so the case also covers answers
  // with an extra own row.
  for (int i = 0; i < 12; ++i) players.push_back({"P", 100 + i, 1});
  join(fixture, players);

  // Each player sees the same stable public id for every other player.
  std::map<std::string, std::string> publicIdOf;
  for (int viewer = 0; viewer < 12; ++viewer) {
    RankForm form = asPlayer(viewer, players[static_cast<size_t>(viewer)]);
    form.type = "getrank";
    auto res = fixture.rank(form);
    ASSERT_TRUE(res);
    for (int other = 0; other < 12; ++other) {
      if (other == viewer) continue;
      // Searches the raw body, so an id outside the rows would be found as well.
      EXPECT_EQ(res->body.find(deviceOf(other)), std::string::npos) << res->body;
    }
    const auto answer = nlohmann::json::parse(res->body);
    for (const auto& row : answer["Items"]) {
      const std::string user = row["User"];
      if (user == deviceOf(viewer)) continue;
      EXPECT_TRUE(isRandomId(user)) << user;
      const std::string key = row["Name"].get<std::string>() + row["EXP"].get<std::string>();
      // The first viewer to see a player records the id, and try_emplace leaves it alone after
      // that, so each later viewer is compared with the first.
      auto [it, fresh] = publicIdOf.try_emplace(key, user);
      EXPECT_EQ(it->second, user);
    }
  }
  // The jackpot answers a number only.
  auto pool = fixture.jackpot("FruitFiesta", "0", false);
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->body, std::to_string(ServerConfig().jackpotSeed));
}

TEST_P(Ranking, AvatarFieldKeepsBuiltInPicturesAndIgnoresAnyOtherText) {
  struct Case {
    const char* sent;
    const char* shown;
  } cases[] = {{"-1", "-1"}, {"0", "0"}, {"7", "7"},
               // another player's device id or any other text is not an uploaded picture
               {"0000000000000000deadbeef00000000", "-1"}, {"../x", "-1"}, {"", "-1"},
               // the device's own id without an upload has no picture yet
               {"self", "-1"}};
  for (const auto& c : cases) {
    RankForm form;
    form.device = deviceOf(1);
    // "self" in the table stands for the sending device's own id. The same device sends each case,
    // so the board keeps a single row whose avatar is replaced.
    form.avatar = std::string(c.sent) == "self" ? form.device : c.sent;
    const auto rows = fixture.board(form);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["Avatar"], c.shown) << "sent " << c.sent;
  }
}

TEST_P(Ranking, NamesAreCleanedBeforeTheyAreStored) {
  RankForm form;
  form.device = deviceOf(1);
  form.name = "\xE2\x80\xAE" "evil\x07 name that is far too long";  // right-to-left override, bell
  const auto rows = fixture.board(form);
  ASSERT_EQ(rows.size(), 1u);
  // The override and the bell are removed before the cut and don't count towards the 16
  // characters.
  EXPECT_EQ(rows[0]["Name"], "evil name that i");
}

TEST_P(Ranking, ProfilesSurviveARestartOfTheServer) {
  join(fixture, {{"Ann", 300, 4}, {"Ben", 200, 2}});
  ASSERT_TRUE(fixture.restart());
  // Only Ben asks after the restart, so Ann's row must come from the store.
  const auto rows = fixture.board(asPlayer(1, {"Ben", 200, 2}));
  EXPECT_EQ(column(rows, "Name"), (std::vector<std::string>{"Ann", "Ben"}));
}

INSTANTIATE_TEST_SUITE_P(Stores, Ranking, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         storeKindName);

}  // namespace
}  // namespace server::testing
