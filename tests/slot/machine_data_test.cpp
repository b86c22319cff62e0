/*
 * Loads machine files, both shipped and made up, and checks what loadMachineData returns or how it
 * refuses them. The shipped files come from the source tree's assets folder and are held to rules
 * on symbols, backgrounds and bonus games. The refusal tests each pair one valid JSON text with a
 * table of edits and give both to expectRefused, which first shows that the text loads, then
 * applies one edit at a time and looks for the file name and the fault in the thrown message. The
 * made-up texts name real pictures under kAssets, so renaming that art breaks these tests as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "slot/machine_data.h"
#include "slot/machine_list.h"
#include "slot/pay_data.h"
#include "support/temp_dir.h"

using game::loadMachineData;
using game::MachineDataError;
using game::TyleStyle;

namespace {

// SLOTS_SOURCE_DIR has to be a string literal, because it is joined to "/assets" at compile time.
const std::string kAssets = SLOTS_SOURCE_DIR "/assets";

// Machines are found through the list and then loaded again one by one, so a new shipped file is
// covered without touching this test.
TEST(MachineData, TheShippedMachinesLoad) {
  for (const game::MachineData& listed : game::loadMachineList(kAssets)) {
    const std::string& scene = listed.scene;
    // The path is built from the scene name, which works because a machine file carries the name
    // of its scene.
    auto d = loadMachineData(kAssets + "/machines/" + scene + ".json", kAssets);
    EXPECT_EQ(d.scene, scene);
    EXPECT_GE(d.startBet, 0) << scene;
    // startBet is an index into the bet ladder, not an amount of coins, so betSteps itself is
    // already out of range.
    EXPECT_LT(d.startBet, game::PayData::betSteps) << scene;
    EXPECT_FALSE(d.gameID.empty());
    // One counter for each style value from 0 to 4, all starting at zero. A further style would
    // need a larger vector here and a wider loop below.
    std::vector<int> styles(5);
    for (auto& s : d.symbols) ++styles[static_cast<size_t>(s.style)];
    // Six to nine symbols of style 0 and one of each other style make a list of 10 to 13 symbols.
    EXPECT_GE(styles[0], 6) << scene;
    EXPECT_LE(styles[0], 9) << scene;
    for (int st = 1; st < 5; ++st) EXPECT_EQ(styles[static_cast<size_t>(st)], 1) << scene;
    // The last place is special: the outer reels never draw it, so a symbol with a feature must
    // not stand there.
    EXPECT_EQ(d.symbols.back().style, TyleStyle::Normal);
    EXPECT_GE(d.backgrounds.size(), 2u);
    if (d.bonusGame == game::BonusGame::Wheel) {
      EXPECT_GE(d.wheel.size(), 2u) << scene;
      // Two faces side by side in one colour would read as one sector.
      EXPECT_NE(d.wheelColours.small1, d.wheelColours.small2) << scene;
    } else {
      // Fatal on purpose: the next line dereferences chest. It ends the whole test, so the
      // machines after this one go unchecked.
      ASSERT_TRUE(d.chest) << scene;
      EXPECT_FALSE(d.chest->title.empty()) << scene;
      // The chest game needs two clips, the same count the loader insists on in the "one chest
      // sound" case below.
      EXPECT_EQ(d.sounds["chest"].size(), 2u) << scene;
    }
  }
  // Ocean Riches hides treasure chests behind its bonus symbols; the others turn the wheel.
  EXPECT_EQ(loadMachineData(kAssets + "/machines/Game3.json", kAssets).bonusGame, game::BonusGame::Chest);
  EXPECT_EQ(loadMachineData(kAssets + "/machines/Game.json", kAssets).bonusGame, game::BonusGame::Wheel);
}

TEST(MachineData, TheLobbyPlaceCardStartingBetAndWheelColoursAreRead) {
  // This pins the contents of one real file, so editing Game4.json means editing the expected
  // values here.
  const auto d = loadMachineData(kAssets + "/machines/Game4.json", kAssets);
  EXPECT_EQ(d.title, "LUCKY DRAGON");
  EXPECT_EQ(d.lobby.place, 4);
  EXPECT_EQ(d.lobby.card, "art/machines/Game4/lobby_card");
  EXPECT_EQ(d.lobby.artFolder, "art/machines/Game4");
  EXPECT_EQ(d.startBet, 0);
  // The floats are compared exactly, so the loader must divide each byte by 255 in the same way:
  // 0xb3 is 179, and 179 / 255 is about 0.702. Alpha is 1 though the file gives just three bytes.
  // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(d.wheelColours.small1, (platform::Color{0xb3 / 255.0f, 0x12 / 255.0f, 0x1f / 255.0f, 1}));
  EXPECT_EQ(d.wheelColours.large, (platform::Color{0x2a / 255.0f, 0x0a / 255.0f, 0x0c / 255.0f, 1}));
  // Eight sectors divide 360 evenly, 45 degrees each.
  EXPECT_EQ(d.wheel.size(), 8u);
}

// The outer reels never draw the last symbol, so it must not be one whose five of a kind the
// pay table advertises as the top prize: Lucky Dragon puts its lowest payer there.
// The outer reels never draw the last symbol of the list, so only a low payer may stand there:
// a top payer last would almost never pay its five of a kind while the pay table shows it.
TEST(MachineData, EveryMachinesLastSymbolIsItsLowestPayer) {
  for (const game::MachineData& d : game::loadMachineList(kAssets)) {
    SCOPED_TRACE(d.scene);
    // Starts at the largest int so that the first Normal symbol replaces it.
    int lowest = std::numeric_limits<int>::max();
    for (const auto& s : d.symbols)
      if (s.style == TyleStyle::Normal) lowest = std::min(lowest, s.pays[4]);
    // Checked before the pays are compared; it also means that at least one Normal symbol has set
    // lowest.
    ASSERT_EQ(d.symbols.back().style, TyleStyle::Normal);
    // pays[4] is the prize for five of a kind. Comparing with the lowest value, not with one
    // symbol, lets several symbols share the lowest pay.
    EXPECT_EQ(d.symbols.back().pays[4], lowest) << d.symbols.back().name;
  }
}

// Each case breaks one thing in an otherwise valid file and names what the message must say.
struct BadCase {
  // Label for failure output; it has no effect on the check.
  const char* what;
  // Text to look for in the valid file. Its first occurrence is the one changed, so it must be
  // long enough to reach the intended place: "pays" rows repeat, and the closing "]" in the first
  // case below is what selects the last symbol.
  const char* find;
  // Put in place of the found text; an empty string deletes it.
  const char* replace;
  // A part of the expected message, not the whole, so wording around it may change freely.
  const char* message;
};

// Runs the cases against copies of valid. The ASSERT macros return from this helper and not from
// the calling test, so code placed after a call would still run.
void expectRefused(const std::string& valid, const std::vector<BadCase>& cases) {
  TempDir dir;
  // If the base text were refused itself, a case could pass because of a fault it did not cause.
  ASSERT_NO_THROW(loadMachineData(dir.write("ok.json", valid), kAssets));
  for (auto& c : cases) {
    // A fresh copy for each case keeps the edits from piling up.
    std::string text = valid;
    const auto at = text.find(c.find);
    // An edit that matches nothing would leave a valid file, so a stale search text stops the run
    // here with its label.
    ASSERT_NE(at, std::string::npos) << c.what;
    text.replace(at, std::string(c.find).size(), c.replace);
    // The same name is used for each case, since the message is searched for "bad.json" below.
    const auto file = dir.write("bad.json", text);
    try {
      loadMachineData(file, kAssets);
      // Reached when nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const MachineDataError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("bad.json"), std::string::npos) << c.what << ": " << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
    }
  }
}

TEST(MachineData, AFaultyFileIsRefusedWithAMessageNamingFileAndFault) {
  // A wheel machine with five Normal symbols, a Bonus and a Wild, and a Normal one last. It names
  // no bonusGame, which the loader takes as the wheel. The edits below match this text character
  // for character, line breaks and indentation included, so reformatting it breaks them.
  const std::string valid = R"({"scene":"Game","gameID":"T","title":"T","backgrounds":["art/machines/Game/background1"],
    "lobby":{"place":1,"card":"art/ui/card_game","art":"art/machines/Game"},"startBet":3,
    "wheelColours":{"small":["#a01c3e","#5a1f86"],"middle":"#d0602a","large":"#1c0a2e"},
    "wheel":[{"name":"100K","reward":100000},{"name":"1M","reward":1000000}],
    "symbols":[
      {"name":"x","sprite":"art/machines/Game/bonus","style":"Bonus","pays":[0,0,0,0,0]},
      {"name":"a","sprite":"art/machines/Game/cherry","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"b","sprite":"art/machines/Game/lemon","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"c","sprite":"art/machines/Game/orange","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"e","sprite":"art/machines/Game/grapes","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"w","sprite":"art/machines/Game/wild","style":"Wild","pays":[0,0,5,20,100]},
      {"name":"d","sprite":"art/machines/Game/plum","style":"Normal","pays":[0,0,5,20,100]}]})";
  // Some edits depend on counts. "three normals" restyles two of the five Normal symbols, leaving
  // three where four are needed. "seven sectors" swaps one of two sectors for six, and 360 / 7 is
  // not whole. "wheel of large prizes only" raises the small prize to 500001 beside the 1000000,
  // so no sector is at or below 500000.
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
      {"bonus without a wheel",
       "\"wheelColours\":{\"small\":[\"#a01c3e\",\"#5a1f86\"],\"middle\":\"#d0602a\",\"large\":\"#1c0a2e\"},\n    "
       "\"wheel\":[{\"name\":\"100K\",\"reward\":100000},{\"name\":\"1M\",\"reward\":1000000}],",
       "", "Bonus symbol but no \"wheel\""},
      {"wheel of large prizes only", "\"reward\":100000", "\"reward\":500001", "at most 500000"},
      {"negative prize", "\"reward\":100000", "\"reward\":-1", "whole coins"},
      {"prize as text", "\"reward\":100000", "\"reward\":\"100000\"", "whole coins"},
      {"unnamed sector", "{\"name\":\"100K\",", "{", "wheel sector 0 has no \"name\""},
      {"seven sectors", "{\"name\":\"1M\",\"reward\":1000000}",
       "{\"name\":\"a\",\"reward\":1},{\"name\":\"b\",\"reward\":1},{\"name\":\"c\",\"reward\":1},"
       "{\"name\":\"d\",\"reward\":1},{\"name\":\"e\",\"reward\":1},{\"name\":\"f\",\"reward\":1}",
       "the count must divide 360"},
      // The starting bet is a step of the ladder, 0 to 10.
      {"start bet below the ladder", "\"startBet\":3", "\"startBet\":-1", "\"startBet\" is -1; it must be a step of the bet ladder, 0 to 10"},
      {"start bet past the ladder", "\"startBet\":3", "\"startBet\":11", "\"startBet\" is 11"},
      {"start bet as a bet", "\"startBet\":3", "\"startBet\":500000", "\"startBet\" is 500000"},
      {"start bet as text", "\"startBet\":3", "\"startBet\":\"3\"", "needs a whole number \"startBet\""},
      {"start bet of a fraction", "\"startBet\":3", "\"startBet\":2.5", "needs a whole number \"startBet\""},
      // The lobby's card and place.
      {"no lobby section", "\"lobby\":{\"place\":1,\"card\":\"art/ui/card_game\",\"art\":\"art/machines/Game\"},", "",
       "has no \"lobby\" section"},
      {"lobby place 0", "\"place\":1", "\"place\":0", "\"place\" must be 1 or more"},
      {"lobby place as text", "\"place\":1", "\"place\":\"1\"", "needs a whole number \"place\""},
      {"missing card picture", "art/ui/card_game\"", "art/ui/card_none\"", "lobby card names the missing picture"},
      {"no card", "\"card\":\"art/ui/card_game\",", "", "the lobby section has no \"card\""},
      {"missing art folder", "\"art\":\"art/machines/Game\"", "\"art\":\"art/machines/None\"",
       "missing folder \"art/machines/None\""},
      // The wheel's colours come with its sectors.
      {"wheel without colours", "\"wheelColours\":{\"small\":[\"#a01c3e\",\"#5a1f86\"],\"middle\":\"#d0602a\",\"large\":\"#1c0a2e\"},",
       "", "no \"wheelColours\""},
      {"one small colour", "[\"#a01c3e\",\"#5a1f86\"]", "[\"#a01c3e\"]", "a list of two"},
      {"named colour", "\"middle\":\"#d0602a\"", "\"middle\":\"red\"", "\"middle\" colour must be \"#rrggbb\""},
      {"short colour", "\"large\":\"#1c0a2e\"", "\"large\":\"#1c0\"", "\"large\" colour must be"},
      {"no large colour", ",\"large\":\"#1c0a2e\"", "", "\"large\" colour must be"},
      {"bad small colour", "\"#5a1f86\"]", "\"#5a1f8g\"]", "second small colour must be"},
  };
  expectRefused(valid, cases);
}

// The same for a machine whose bonus symbols open the chest game.
TEST(MachineData, AFaultyChestGameIsRefusedWithAMessage) {
  // Kept apart so that one case can cut the whole section out. The trailing comma belongs to it,
  // so the JSON stays well formed after the cut.
  const std::string chest = R"("chest":{"title":"T","hint":"H","emptyText":"E","totalText":"W",
    "emptyChance":0.25,"prizeMinLineBets":1,"prizeMaxTotalBets":1},)";
  // The chest counterpart, with exactly the four Normal symbols required. It leaves out startBet
  // and the wheel parts, so it also shows that a chest machine loads without them.
  const std::string valid = R"({"scene":"Game","gameID":"T","title":"T","backgrounds":["art/machines/Game/background1"],
    "lobby":{"place":2,"card":"art/ui/card_game3","art":"art/machines/Game3"},
    "bonusGame":"chest",)" + chest + R"(
    "sounds":{"chest":["chest_treasure","chest_empty"]},
    "symbols":[
      {"name":"x","sprite":"art/machines/Game/bonus","style":"Bonus","pays":[0,0,0,0,0]},
      {"name":"a","sprite":"art/machines/Game/cherry","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"b","sprite":"art/machines/Game/lemon","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"c","sprite":"art/machines/Game/orange","style":"Normal","pays":[0,0,5,20,100]},
      {"name":"d","sprite":"art/machines/Game/plum","style":"Normal","pays":[0,0,5,20,100]}]})";
  // chest.c_str() stays valid because chest is const and outlives this table. "chest data on a
  // wheel machine" drops bonusGame, so the machine falls back to the wheel while its chest section
  // remains. In "bounds crossed" the upper limit is half a total bet; on a single line the total
  // bet equals the line bet, so that is less than the lower limit of one line bet.
  const std::vector<BadCase> cases{
      {"unknown bonus game", "\"bonusGame\":\"chest\"", "\"bonusGame\":\"dice\"", "\"wheel\" or \"chest\""},
      {"chest game without its data", chest.c_str(), "", "no \"chest\" section"},
      {"chest data on a wheel machine", "\"bonusGame\":\"chest\",",
       "\"wheel\":[{\"name\":\"1M\",\"reward\":100000}],"
       "\"wheelColours\":{\"small\":[\"#000000\",\"#ffffff\"],\"middle\":\"#000000\",\"large\":\"#000000\"},",
       "its bonus game is the wheel"},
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
      {"wheel colours without a wheel", "\"bonusGame\":\"chest\",",
       "\"bonusGame\":\"chest\",\"wheelColours\":{\"small\":[\"#000000\",\"#ffffff\"],\"middle\":\"#000000\",\"large\":\"#000000\"},",
       "\"wheelColours\" but no wheel sectors"},
  };
  expectRefused(valid, cases);
}

}  // namespace
