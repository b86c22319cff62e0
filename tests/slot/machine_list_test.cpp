/*
 * Checks the rules that hold between machine files: their order in the lobby, and the faults that
 * show when they are loaded together by loadMachineList. The shipped set is loaded as it stands,
 * while the other tests change a MachineFiles tree and load its root. The faults form a
 * parameterised suite in which each ListFault damages its own tree and names a part of the message
 * the load must throw.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "slot/machine_list.h"
#include "support/machine_files.h"

using game::loadMachineList;
using game::MachineData;
using game::MachineDataError;
using testing_support::MachineFiles;

namespace {

// Reduces a list to its scene names in the same order, so that one comparison covers both the
// members and their sequence.
std::vector<std::string> scenesOf(const std::vector<MachineData>& list) {
  std::vector<std::string> out;
  for (const MachineData& m : list) out.push_back(m.scene);
  return out;
}

TEST(MachineList, TheShippedMachinesComeInLobbyOrderWithPlacesOneToFour) {
  const auto list = loadMachineList(SLOTS_SOURCE_DIR "/assets");
  EXPECT_EQ(scenesOf(list), (std::vector<std::string>{"Game2", "Game3", "Game", "Game4"}));
  // Places count from 1 and the index from 0, so Game2 at index 0 has place 1 and Game4 at index 3
  // has place 4.
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].lobby.place, static_cast<int>(i) + 1);
}

TEST(MachineList, AFileAloneAddsAMachineInThePlaceItNames) {
  MachineFiles files;
  files.addCopy("Game", "Game5", 5);
  EXPECT_EQ(scenesOf(loadMachineList(files.root())),
            (std::vector<std::string>{"Game2", "Game3", "Game", "Game4", "Game5"}));
  // The order is the places', not the file names': the copy takes the third place, and the
  // machine that had it goes last.
  platform::Json game = files.read("Game.json");
  // After this write Game and Game5 both claim place 5 and place 3 is empty. That is no problem,
  // because the list is not loaded again until the copy below has taken place 3.
  game["lobby"]["place"] = 5;
  files.write("Game.json", game);
  files.addCopy("Game", "Game5", 3);
  EXPECT_EQ(scenesOf(loadMachineList(files.root())),
            (std::vector<std::string>{"Game2", "Game3", "Game5", "Game4", "Game"}));
}

// Each case spoils the shipped set in one way that only the files together can show, and
// names what the message must say.
struct ListFault {
  // Describes the case in failure output and also supplies the test's name, so it must stay
  // distinct from the others once punctuation and spaces become underscores.
  const char* what;
  // Edits the files on disk; it runs before the list is loaded.
  std::function<void(const MachineFiles&)> spoil;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListFault. Without it a failing parameter is printed as raw bytes.
void PrintTo(const ListFault& f, std::ostream* os) { *os << f.what; }

class MachineListFaults : public ::testing::TestWithParam<ListFault> {};

TEST_P(MachineListFaults, AreRefusedNamingTheFileAndTheFault) {
  // Built anew for each case, so one case's damage does not reach the next.
  MachineFiles files;
  GetParam().spoil(files);
  try {
    loadMachineList(files.root());
    ADD_FAILURE() << "accepted";
  } catch (const MachineDataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Replaces a top-level value by reading, changing and rewriting the file. A value inside a section
// needs its own helper, as assigning the section would drop its other keys.
void set(const MachineFiles& files, const std::string& name, const char* key, platform::Json value) {
  platform::Json m = files.read(name);
  m[key] = std::move(value);
  files.write(name, m);
}

// Changes the place alone and keeps the lobby's card and art.
void setPlace(const MachineFiles& files, const std::string& name, int place) {
  platform::Json m = files.read(name);
  m["lobby"]["place"] = place;
  files.write(name, m);
}

// The place faults differ in their numbers. Two machines in place 1 give 1, 1, 2, 3, where no
// place exceeds the count of four, so duplicates need a check of their own. Moving Game4 to 6
// gives 1, 2, 3, 6. Removing Game3 leaves 1, 3, 4 for three machines, and the message names place
// 4, the one past the end.
INSTANTIATE_TEST_SUITE_P(
    Files, MachineListFaults,
    ::testing::Values(
        ListFault{"a file not named after its scene",
                  [](const MachineFiles& f) {
                    // The content still says "Game4", so just the file name is wrong. The write
                    // comes first because it reads the file removed next.
                    f.write("Dragon.json", f.read("Game4.json"));
                    f.remove("Game4.json");
                  },
                  "Dragon.json: names the scene \"Game4\"; a machine file is named after its scene"},
        ListFault{"two machines in one place", [](const MachineFiles& f) { setPlace(f, "Game4.json", 1); },
                  "Game4.json: lobby place 1 is Game2.json's already"},
        ListFault{"a gap in the places", [](const MachineFiles& f) { setPlace(f, "Game4.json", 6); },
                  "Game4.json: lobby place 6 leaves a gap; with 4 machines the places run 1 to 4"},
        ListFault{"a place left empty",
                  [](const MachineFiles& f) { f.remove("Game3.json"); },
                  "lobby place 4 leaves a gap; with 3 machines the places run 1 to 3"},
        ListFault{"two machines with one game id",
                  [](const MachineFiles& f) { set(f, "Game4.json", "gameID", "FruitFiesta"); },
                  "Game4.json: the game id \"FruitFiesta\" is Game.json's already"},
        ListFault{"a machine that calls itself the lobby",
                  [](const MachineFiles& f) {
                    platform::Json m = f.read("Game4.json");
                    // The scene and the file name change together, so the naming rule is met and
                    // the reserved name is the one fault left.
                    m["scene"] = "Lobby";
                    f.write("Lobby.json", m);
                    f.remove("Game4.json");
                  },
                  "Lobby.json: \"Lobby\" is the lobby's scene"},
        ListFault{"one faulty file", [](const MachineFiles& f) { set(f, "Game4.json", "startBet", 12); },
                  "Game4.json: \"startBet\" is 12"},
        ListFault{"no machine files",
                  [](const MachineFiles& f) {
                    for (const char* name : {"Game.json", "Game2.json", "Game3.json", "Game4.json"}) f.remove(name);
                  },
                  "no machine files under"}),
    [](const ::testing::TestParamInfo<ListFault>& p) {
      // Test names may not contain spaces or punctuation: "a gap in the places" becomes
      // "a_gap_in_the_places".
      std::string name;
      // The cast matters because isalnum is undefined for negative char values.
      for (char c : std::string(p.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
