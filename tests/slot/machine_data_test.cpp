#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slot/machine_data.h"
#include "support/temp_dir.h"

using game::loadMachineData;
using game::MachineDataError;
using game::TyleStyle;

namespace {

const std::string kAssets = SLOTS_SOURCE_DIR "/assets";

TEST(MachineData, TheShippedMachinesLoad) {
  for (const char* scene : {"Game", "Game2", "Game3"}) {
    auto d = loadMachineData(kAssets + "/machines/" + scene + ".json", kAssets);
    EXPECT_EQ(d.scene, scene);
    EXPECT_FALSE(d.gameID.empty());
    std::vector<int> styles(5);
    for (auto& s : d.symbols) ++styles[static_cast<size_t>(s.style)];
    EXPECT_GE(styles[0], 6) << scene;
    EXPECT_LE(styles[0], 9) << scene;
    for (int st = 1; st < 5; ++st) EXPECT_EQ(styles[static_cast<size_t>(st)], 1) << scene;
    EXPECT_EQ(d.symbols.back().style, TyleStyle::Normal);
    EXPECT_GE(d.backgrounds.size(), 2u);
    if (d.bonusGame == game::BonusGame::Wheel) {
      EXPECT_GE(d.wheel.size(), 2u) << scene;
    } else {
      ASSERT_TRUE(d.chest) << scene;
      EXPECT_FALSE(d.chest->title.empty()) << scene;
      EXPECT_EQ(d.sounds["chest"].size(), 2u) << scene;
    }
  }
  // Ocean Riches hides treasure chests behind its bonus symbols; the others turn the wheel.
  EXPECT_EQ(loadMachineData(kAssets + "/machines/Game3.json", kAssets).bonusGame, game::BonusGame::Chest);
  EXPECT_EQ(loadMachineData(kAssets + "/machines/Game.json", kAssets).bonusGame, game::BonusGame::Wheel);
}

// Each case breaks one thing in an otherwise valid file and names what the message must say.
struct BadCase {
  const char* what;
  const char* find;
  const char* replace;
  const char* message;
};

void expectRefused(const std::string& valid, const std::vector<BadCase>& cases) {
  TempDir dir;
  ASSERT_NO_THROW(loadMachineData(dir.write("ok.json", valid), kAssets));
  for (auto& c : cases) {
    std::string text = valid;
    const auto at = text.find(c.find);
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, std::string(c.find).size(), c.replace);
    const auto file = dir.write("bad.json", text);
    try {
      loadMachineData(file, kAssets);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const MachineDataError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("bad.json"), std::string::npos) << c.what << ": " << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
    }
  }
}

TEST(MachineData, AFaultyFileIsRefusedWithAMessageNamingFileAndFault) {
  const std::string valid = R"({"scene":"Game","gameID":"T","title":"T","backgrounds":["art/machines/Game/background1"],
    "wheel":[{"name":"100K","reward":100000},{"name":"1M","reward":1000000}],
    "symbols":[
      {"name":"x","sprite":"art/machines/Game/bonus","style":"Bonus","pays":[0,0,0,0,0]},
      {"name":"a","sprite":"art/machines/Game/cherry","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"b","sprite":"art/machines/Game/lemon","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"c","sprite":"art/machines/Game/orange","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"e","sprite":"art/machines/Game/grapes","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"w","sprite":"art/machines/Game/wild","style":"Wild","pays":[0,0,5,20,100]},
      {"name":"d","sprite":"art/machines/Game/plum","style":"Normal","pays":[0,0,5,20,100]}]})";
  const std::vector<BadCase> cases{
      {"short pays", "\"pays\":[0,0,5,20,100]}]", "\"pays\":[0,5,20,100]}]", "needs 5"},
      {"three normals",
       "\"style\":\"Normal\",\"pays\":[0,0,5,20,100]},\n      {\"name\":\"b\",\"sprite\":\"art/machines/Game/lemon\",\"style\":\"Normal\"",
       "\"style\":\"Bonus\",\"pays\":[0,0,5,20,100]},\n      {\"name\":\"b\",\"sprite\":\"art/machines/Game/lemon\",\"style\":\"Other\"",
       "at least 4"},
      {"unknown style", "\"style\":\"Wild\"", "\"style\":\"Joker\"", "unknown style \"Joker\""},
      {"missing picture", "Game/plum", "Game/nothing", "missing picture"},
      {"special last", "\"name\":\"d\",\"sprite\":\"art/machines/Game/plum\",\"style\":\"Normal\"",
       "\"name\":\"d\",\"sprite\":\"art/machines/Game/plum\",\"style\":\"Scatter\"", "must be a Normal"},
      {"no game id", "\"gameID\":\"T\",", "", "gameID"},
      {"not json", "{\"scene\"", "{scene", "not a JSON object"},
      {"missing background", "Game/background1", "Game/none", "missing background"},
      {"bonus without a wheel", "\"wheel\":[{\"name\":\"100K\",\"reward\":100000},{\"name\":\"1M\",\"reward\":1000000}],",
       "", "Bonus symbol but no \"wheel\""},
      {"wheel of large prizes only", "\"reward\":100000", "\"reward\":500001", "at most 500000"},
      {"negative prize", "\"reward\":100000", "\"reward\":-1", "whole coins"},
      {"prize as text", "\"reward\":100000", "\"reward\":\"100000\"", "whole coins"},
      {"unnamed sector", "{\"name\":\"100K\",", "{", "wheel sector 0 has no \"name\""},
      {"seven sectors", "{\"name\":\"1M\",\"reward\":1000000}",
       "{\"name\":\"a\",\"reward\":1},{\"name\":\"b\",\"reward\":1},{\"name\":\"c\",\"reward\":1},"
       "{\"name\":\"d\",\"reward\":1},{\"name\":\"e\",\"reward\":1},{\"name\":\"f\",\"reward\":1}",
       "the count must divide 360"},
  };
  expectRefused(valid, cases);
}

// The same for a machine whose bonus symbols open the chest game.
TEST(MachineData, AFaultyChestGameIsRefusedWithAMessage) {
  const std::string chest = R"("chest":{"title":"T","hint":"H","emptyText":"E","totalText":"W",
    "emptyChance":0.25,"prizeMinLineBets":1,"prizeMaxTotalBets":1},)";
  const std::string valid = R"({"scene":"Game","gameID":"T","title":"T","backgrounds":["art/machines/Game/background1"],
    "bonusGame":"chest",)" + chest + R"(
    "sounds":{"chest":["chest_treasure","chest_empty"]},
    "symbols":[
      {"name":"x","sprite":"art/machines/Game/bonus","style":"Bonus","pays":[0,0,0,0,0]},
      {"name":"a","sprite":"art/machines/Game/cherry","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"b","sprite":"art/machines/Game/lemon","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"c","sprite":"art/machines/Game/orange","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"d","sprite":"art/machines/Game/plum","style":"Normal","pays":[0,0,5,20,100]}]})";
  const std::vector<BadCase> cases{
      {"unknown bonus game", "\"bonusGame\":\"chest\"", "\"bonusGame\":\"dice\"", "\"wheel\" or \"chest\""},
      {"chest game without its data", chest.c_str(), "", "no \"chest\" section"},
      {"chest data on a wheel machine", "\"bonusGame\":\"chest\",",
       "\"wheel\":[{\"name\":\"1M\",\"reward\":100000}],", "its bonus game is the wheel"},
      {"wheel sectors on a chest machine", "\"bonusGame\":\"chest\",",
       "\"bonusGame\":\"chest\",\"wheel\":[{\"name\":\"1M\",\"reward\":100000}],",
       "its bonus game is the chest game"},
      {"no title", "\"title\":\"T\",\"hint\"", "\"hint\"", "the chest game has no \"title\""},
      {"chance as text", "\"emptyChance\":0.25", "\"emptyChance\":\"0.25\"", "needs a number \"emptyChance\""},
      {"chance above 1", "\"emptyChance\":0.25", "\"emptyChance\":1.5", "between 0 and 1"},
      {"prizes of nothing", "\"prizeMinLineBets\":1", "\"prizeMinLineBets\":0", "under 1 coin"},
      {"bounds crossed", "\"prizeMaxTotalBets\":1", "\"prizeMaxTotalBets\":0.5", "at least its \"prizeMinLineBets\""},
      {"prizes past 32 bits", "\"prizeMaxTotalBets\":1", "\"prizeMaxTotalBets\":3", "would not fit"},
      {"one chest sound", "[\"chest_treasure\",\"chest_empty\"]", "[\"chest_treasure\"]", "need two clips"},
  };
  expectRefused(valid, cases);
}

}  // namespace
