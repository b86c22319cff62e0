/*
 * Feeds argument lists to the server's option parser and checks the options or the error text that
 * come back. No server is started, so hosts, stores and folders are only values here. The last
 * test covers the step behind the default machine list, which reads game ids from the machine
 * files.
 */
#include "server/command_line.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace server {
namespace {

const std::filesystem::path kMachines = SLOTS_SOURCE_DIR "/assets/machines";

// Arguments are given without a program name. The machine folder and the data folder are fixed, so
// the defaults derived from them can be checked exactly.
ParsedServerOptions parse(std::vector<std::string> args) {
  return parseServerOptions(args, kMachines, "/data/slots");
}

TEST(ServerCommandLine, DefaultsServeTheShippedMachinesFromTheDataFolder) {
  const auto p = parse({});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.host, "127.0.0.1");
  EXPECT_EQ(p.options.port, 8080);
  EXPECT_EQ(p.options.storeUrl, "sqlite:/data/slots/server.sqlite");
  EXPECT_EQ(p.options.config.games, (std::vector<std::string>{"FruitFiesta", "LuckyDragon", "OceanRiches", "PharaohsGold"}));
  EXPECT_EQ(p.options.config.jackpotSeed, 10'000'000);
  // A tenth of nine lines at the top bet, as the game works it out.
  EXPECT_EQ(p.options.config.maxContribution, 90'000'001);
}

TEST(ServerCommandLine, EveryFlagSetsItsValue) {
  // Port 0 and rate limit 0 are accepted values, not errors. The K suffix multiplies by 1024, so
  // 512K becomes 524,288 bytes.
  const auto p = parse({"--listen", "0.0.0.0:0", "--store", "postgresql://slots@db/slots", "--games", "A,B",
                        "--jackpot-seed", "500", "--jackpot-cap", "9000", "--max-contribution", "77",
                        "--claim-window", "30", "--board", "20", "--threads", "32", "--upload-limit", "512K",
                        "--rate-limit", "0", "--rate-burst", "9"});
  ASSERT_EQ(p.error, "");
  const auto& o = p.options;
  EXPECT_EQ(o.host, "0.0.0.0");
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.storeUrl, "postgresql://slots@db/slots");
  EXPECT_EQ(o.config.games, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(o.config.jackpotSeed, 500);
  EXPECT_EQ(o.config.jackpotCap, 9000);
  EXPECT_EQ(o.config.maxContribution, 77);
  EXPECT_EQ(o.config.claimWindowSeconds, 30);
  EXPECT_EQ(o.config.boardSize, 20);
  EXPECT_EQ(o.config.threads, 32);
  EXPECT_EQ(o.config.uploadLimit, 512u * 1024);
  EXPECT_EQ(o.config.rateLimit, 0);
  EXPECT_EQ(o.config.rateBurst, 9);
  // An IPv6 address contains colons itself, so brackets mark where it ends and the port begins.
  // They are not part of the resulting host.
  const auto v6 = parse({"--listen", "[::1]:9000"});
  EXPECT_EQ(v6.options.host, "::1");
  EXPECT_EQ(v6.options.port, 9000);
}

// The error must contain the text that helps the user find the mistake. A wrongly accepted
// argument fails too, because an empty error contains none of these texts.
TEST(ServerCommandLine, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--listen", "8080"}, "--listen"},
      {{"--listen", "host:99999"}, "--listen"},
      {{"--board", "0"}, "--board"},
      {{"--board", "100"}, "--board"},
      {{"--threads", "many"}, "--threads"},
      {{"--jackpot-seed", "-1"}, "--jackpot-seed"},
      {{"--jackpot-seed", "100", "--jackpot-cap", "50"}, "cap"},
      {{"--upload-limit", "12X"}, "--upload-limit"},
      {{"--games", "Fruit Fiesta"}, "Fruit Fiesta"},
      {{"--games", ""}, "no machines"},
      {{"--machines", "/no/such/folder"}, "/no/such/folder"},
      {{"--store"}, "--store"},
      {{"--verbose", "1"}, "--verbose"},
  };
  for (const auto& c : cases) {
    const auto p = parse(c.args);
    EXPECT_NE(p.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << p.error;
  }
}

TEST(ServerCommandLine, MachinesComeFromTheGameIdsOfTheMachineFiles) {
  TempDir dir;
  dir.write("a.json", R"({"gameID": "Zeta", "name": "z"})");
  dir.write("b.json", R"({"gameID": "Alpha"})");
  dir.write("notes.txt", "not a machine");
  std::string error;
  // The files are written with Zeta first, but the ids come back sorted. The text file is skipped
  // without an error.
  EXPECT_EQ(gameIdsFromMachineFiles(dir.path(), error), (std::vector<std::string>{"Alpha", "Zeta"}));
  EXPECT_EQ(error, "");
  // A machine file without an id is an error that names the file, not a machine silently left out.
  dir.write("c.json", R"({"name": "no id"})");
  gameIdsFromMachineFiles(dir.path(), error);
  EXPECT_NE(error.find("c.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace server
