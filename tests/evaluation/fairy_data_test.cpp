/*
 * Checks how readFairyData turns the "fairy" section of a machine's JSON into a show, using the
 * machine files of the source tree. One test reads the section as it stands, one removes it and
 * expects an empty result, and one breaks a single value per case and expects a MachineDataError.
 * Each case loads its own MachineData, so a change to raw does not reach the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "evaluation/fairy_data.h"
#include "slot/machine_data.h"

namespace {

using game::MachineData;
using platform::Json;

const std::filesystem::path kAssets = SLOTS_SOURCE_DIR "/assets";

MachineData shipped(const std::string& scene) {
  return game::loadMachineData(kAssets / "machines" / (scene + ".json"), kAssets);
}

TEST(FairyData, EveryMachineHasAFairyAndAWizardWithTheShowsSound) {
  for (const char* scene : {"Game", "Game2", "Game3"}) {
    SCOPED_TRACE(scene);
    const auto show = game::readFairyData(shipped(scene));
    ASSERT_TRUE(show);
    EXPECT_EQ(show->sound, "fairy_magic");
    ASSERT_EQ(show->characters.size(), 2u);
    EXPECT_EQ(show->characters[0].name, "Fairy");
    EXPECT_EQ(show->characters[1].name, "Wizard");
  }
}

TEST(FairyData, AMachineWithoutTheSectionHasNoShow) {
  MachineData m = shipped("Game");
  m.raw.erase("fairy");
  EXPECT_FALSE(game::readFairyData(m));
}

// One value to put into an otherwise good section, and the words the error must then contain.
struct Fault {
  const char* what;
  const char* pointer;  // where in the section the fault goes
  Json value;
  const char* message;
};

TEST(FairyData, AFaultySectionIsRefusedNamingTheFileAndTheFault) {
  const Fault faults[] = {
      {"a section that is no object", "", Json::array(), "\"fairy\" must be an object"},
      {"no characters", "/characters", Json::array(), "needs a \"characters\" list"},
      {"a nameless character", "/characters/0/name", "", "character 0 needs a \"name\""},
      {"no frames", "/characters/1/frames", nullptr, "character 1 needs a \"frames\""},
      {"a size of one number", "/characters/0/size", Json::array({150}), "\"size\" of two positive numbers"},
      {"a flat size", "/characters/0/size", Json::array({150, 0}), "\"size\" of two positive numbers"},
      {"a flight of no time", "/characters/1/speed", 0, "\"speed\" of more than 0 seconds"},
      {"a point of three numbers", "/characters/0/path/3", Json::array({1, 2, 3}), "is [x, y] in reel cells"},
      {"only a resting point", "/characters/1/path", Json::array({Json::array({6, -1})}), "at least two \"path\" points"},
      {"a sound that is no name", "/sound", 7, "\"sound\" must be a clip name"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    MachineData m = shipped("Game");
    // The pointer counts from the section, so the empty one replaces the section itself. A null
    // value stays in place as a null, which is how "frames" is spoiled without removing the key.
    m.raw["fairy"][Json::json_pointer(f.pointer)] = f.value;
    try {
      (void)game::readFairyData(m);
      ADD_FAILURE() << "accepted";
    } catch (const game::MachineDataError& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the very front, so the file name has
      // to lead the message.
      EXPECT_EQ(message.rfind("Game.json: ", 0), 0u) << message;
      EXPECT_NE(message.find(f.message), std::string::npos) << message;
    }
  }
}

}  // namespace
