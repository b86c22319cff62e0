/*
 * Checks how experience turns into levels, first through two free functions for thresholds and
 * stored text, then on a running machine scene. The `Levels` helpers write settings, open the
 * machine on them, and read results back from three places: the `Experience` instance, the labels
 * and bar of the level well, and the settings store. Stored values have to be in place before the
 * machine opens, and save counts are taken before the gain under test. A restart is played by
 * carrying just the last saved entries into a new engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "features/experience.h"
#include "platform/ui/draw_list.h"
#include "platform/scene/node.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/media/sound.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "support/slot_fixture.h"

namespace {

using game::Experience;
using platform::SettingEntry;
using platform::SettingValue;

constexpr int64_t kExpLimit = std::numeric_limits<int64_t>::max();
constexpr int32_t kIntLimit = std::numeric_limits<int32_t>::max();

// The machine "Game" with the player's level well.
class Levels : public testing_support::SlotFixture {
 public:
  Experience& x() {
    EXPECT_NE(Experience::Instance, nullptr);
    return *Experience::Instance;
  }
  std::string level() { return label("LevelLabel"); }
  std::string progress() { return label("LevelProgressLabel"); }
  platform::Node& node(const std::string& name) {
    platform::Node* n = scene().root().findDescendant(name);
    EXPECT_NE(n, nullptr) << name;
    return *n;
  }
  float fill() { return node("LevelProgressFill").get<platform::ui::UiImage>()->fillAmount; }
  // The fallback text keeps a key that was not written apart from one that holds an empty string.
  std::string stored(const std::string& key) { return settings->getString(key, "<none>"); }

  // A new engine whose store holds `entries`, with the machine open on it.
  void startWith(const std::vector<SettingEntry>& entries, const std::string& machine = "Game") {
    // The entries go in after the assets are chosen and before the machine opens, so its
    // components find them on waking. Each entry keeps its own type, which lets a test store text
    // under a key that normally holds an int, such as "ten" for `playerLevel`.
    useAssets(SLOTS_SOURCE_DIR "/assets");
    for (const auto& [key, value] : entries) {
      if (auto* n = std::get_if<int>(&value)) settings->setInt(key, *n);
      if (auto* s = std::get_if<std::string>(&value)) settings->setString(key, *s);
    }
    open(machine);
  }
  // The program quit and started again: only what the last save stored is there.
  void restart() {
    const std::vector<SettingEntry> saved = settings->saved();  // the old store goes with its engine
    startWith(saved);
  }

  // Counts direct children of `MainGame` and skips inactive ones, so a hidden effect with this
  // name is not taken for a celebration.
  int activeEffects() {
    int n = 0;
    platform::Node& mainGame = node("MainGame");
    for (size_t i = 0; i < mainGame.childCount(); ++i)
      if (mainGame.child(i)->name() == "LevelUpEffect" && mainGame.child(i)->activeSelf()) ++n;
    return n;
  }
  void spinToTheEnd() {
    scriptSpin(0.5f, symbol("cherry"));  // a plain spin: no feature holds the next one
    m->Spin();
    advance(4);
    // Four seconds must outlast the spin. An ASSERT in a helper leaves the helper alone, and the
    // calling test goes on.
    ASSERT_FALSE(m->spinInFlight);
  }
};

// The threshold is the base times the modifier raised to the level, with the fraction cut once at
// the end: level 1 gives 11.5, so 11, and level 2 gives 13.225, so 13. Growing the already cut 11
// by 15 percent would give 12 instead.
TEST(LevelThreshold, GrowsByFifteenPercentALevelFromTen) {
  const std::vector<std::pair<int32_t, int32_t>> table = {{1, 11},  {2, 13},  {3, 15},  {4, 17},  {5, 20},
                                                          {10, 40}, {20, 163}, {30, 662}, {50, 10836}};
  for (auto [lvl, threshold] : table) EXPECT_EQ(game::levelThreshold(lvl, 10, 1.15f), threshold) << "level " << lvl;
}

TEST(LevelThreshold, StaysInsideOneAndThe32BitLimit) {
  struct Case {
    int32_t level, base;
    float mod;
    int32_t threshold;
  };
  // Growth past 32 bits stops at the limit, and results under one become 1: base 0 gives 0, base
  // -50 a negative number, and 10 halved sixty times almost nothing.
  for (const Case c : {Case{200, 10, 1.15f, kIntLimit}, Case{kIntLimit, 10, 1.15f, kIntLimit}, Case{1, 0, 1.15f, 1},
                       Case{3, -50, 1.15f, 1}, Case{60, 10, 0.5f, 1}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " base " << c.base << " mod " << c.mod);
    EXPECT_EQ(game::levelThreshold(c.level, c.base, c.mod), c.threshold);
  }
}

// White space around the digits is allowed, but a sign, a letter, an exponent or a fraction makes
// the whole text read as 0 instead of keeping the digits before it. Overflow goes by value and not
// by length: one above the 64-bit limit is cut to it, while a long run of leading zeros still
// reads as 12.
TEST(StoredExperience, DamagedTextReadsAsNothingAndHugeTextAsTheLimit) {
  const std::vector<std::pair<std::string, int64_t>> table = {
      {"0", 0},     {"4989", 4989}, {" 42\n", 42}, {"", 0},          {"abc", 0},
      {"-5", 0},    {"+7", 0},      {"12abc", 0},  {"1e5", 0},       {"3.5", 0},
      {"9223372036854775807", kExpLimit},          {"9223372036854775808", kExpLimit},
      {"99999999999999999999999999", kExpLimit},   {"00000000000000000000000012", 12}};
  for (const auto& [text, value] : table) EXPECT_EQ(game::parseStoredExperience(text), value) << "'" << text << "'";
}

TEST_F(Levels, AFreshInstallShowsLevelOneAndNoneOfTheElevenNeeded) {
  EXPECT_EQ(level(), "1");
  EXPECT_EQ(progress(), "0/11");
  EXPECT_EQ(fill(), 0);
  // The whole object is compared, so a key added to the dump fails here as well as a changed
  // value.
  EXPECT_EQ(x().dumpState(), (platform::Json{{"level", 1}, {"curExp", 0}, {"expLeft", 11}, {"allExp", 0}}));
  EXPECT_EQ(activeEffects(), 0);
}

TEST_F(Levels, AGainOf5000LeavesLevelOneWith4989CarriedAndSavesAllThree) {
  const int saves = settings->saveCount();
  // 5000 - 11 = 4989 is carried into level 2, although that is far above the 13 needed there.
  // `playerEXP` keeps the full 5000 as the running total.
  x().LevelUpdate(5000);
  EXPECT_EQ(level(), "2");
  EXPECT_EQ(progress(), "4989/13");
  EXPECT_EQ(fill(), 1);  // more than the level needs: the bar stays full
  EXPECT_EQ(settings->getInt("playerLevel"), 2);
  EXPECT_EQ(stored("playerEXP"), "5000");
  EXPECT_EQ(stored("playerCurEXP"), "4989");
  EXPECT_EQ(settings->saveCount(), saves + 1);
  // The level-up's own save holds the three together.
  const std::vector<SettingEntry> saved = settings->saved();
  // The checks above read the store as it stands, while `saved` holds what the last save wrote. An
  // entry matches on key, type and value, so the level has to be an int and the two counters text.
  const auto has = [&](const std::string& key, SettingValue v) {
    return std::find(saved.begin(), saved.end(), SettingEntry{key, v}) != saved.end();
  };
  EXPECT_TRUE(has("playerLevel", 2));
  EXPECT_TRUE(has("playerEXP", std::string("5000")));
  EXPECT_TRUE(has("playerCurEXP", std::string("4989")));
}

TEST_F(Levels, EachGainLevelsUpAtMostOnceAndCarriesTheRest) {
  struct Case {
    const char* what;
    int32_t level;
    int64_t cur, gain;
    int32_t newLevel;
    int64_t newCur;
    int32_t needed;
  };
  // At level 1 a gain of 24 covers 11 and then the 13 of level 2, yet one level is taken and 13
  // stays carried. At level 50, 10000 + 836 meets 10836 exactly, which counts as reached and
  // leaves 0.
  const Case cases[] = {
      {"exactly the threshold", 1, 0, 11, 2, 0, 13},
      {"one short of it", 1, 0, 10, 1, 10, 11},
      {"reaching it over two gains", 1, 10, 1, 2, 0, 13},
      {"enough for two levels", 1, 0, 24, 2, 13, 13},
      {"a threshold of 10836 at level 50", 50, 10000, 836, 51, 0, 12462},
      {"a gain of nothing above the threshold", 2, 4989, 0, 2, 4989, 13},
      {"a negative gain", 1, 5, -3, 1, 5, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A starting total of 100, unrelated to the carried amount, shows that the two counters are
    // kept apart.
    startWith({{"playerLevel", c.level}, {"playerCurEXP", std::to_string(c.cur)}, {"playerEXP", "100"}});
    const int saves = settings->saveCount();
    const bool up = x().GainExp(c.gain);
    EXPECT_EQ(up, c.newLevel > c.level);
    EXPECT_EQ(x().vLevel, c.newLevel);
    EXPECT_EQ(x().vCurrExp, c.newCur);
    EXPECT_EQ(x().vExpLeft, c.needed);
    // A gain of zero or less changes neither counter: -3 leaves the total at 100 and the carried 5
    // at 5.
    EXPECT_EQ(x().allEXP, 100 + std::max<int64_t>(0, c.gain));
    // A save comes with a level-up alone. A gain of 10 at level 1 is written to the store but adds
    // no save.
    EXPECT_EQ(settings->saveCount(), saves + (up ? 1 : 0));
    if (c.gain > 0) {
      EXPECT_EQ(settings->getInt("playerLevel"), c.newLevel);
      EXPECT_EQ(stored("playerCurEXP"), std::to_string(c.newCur));
      EXPECT_EQ(stored("playerEXP"), std::to_string(100 + c.gain));
    }
  }
}

TEST_F(Levels, SpinsEarnATenthOfTheBetAndDoubleThatWhileABoosterRuns) {
  int rankings = 0;
  x().rankingUpdate = [&] { ++rankings; };
  spinToTheEnd();
  EXPECT_EQ(x().allEXP, 45000);
  // With `timeCounter` at 30 the same spin earns 90000 instead of 45000.
  m->timeCounter = 30;
  spinToTheEnd();
  EXPECT_EQ(x().allEXP, 45000 + 90000);
  // One level a spin: 45000 - 11, then + 90000 - 13.
  EXPECT_EQ(level(), "3");
  EXPECT_EQ(progress(), "134976/15");
  EXPECT_EQ(rankings, 2);
}

TEST_F(Levels, ARestartAfterALevelUpShowsTheSameLevelWithoutLevellingAgain) {
  struct Case {
    int64_t gain;
    std::string level, progress, next;  // `next`: after one more spin of 45000
  };
  // A gain of 12 leaves 1, below the next threshold, and 5000 leaves 4989, far above it. The
  // second would level up again if loading treated carried experience as a new gain. After the
  // next spin it reads 4989 + 45000 - 13 = 49976.
  for (const Case& c : {Case{12, "2", "1/13", "3/44988/15"}, Case{5000, "2", "4989/13", "3/49976/15"}}) {
    SCOPED_TRACE(c.gain);
    startWith({});
    x().LevelUpdate(c.gain);
    restart();
    EXPECT_EQ(level(), c.level);
    EXPECT_EQ(progress(), c.progress);
    EXPECT_EQ(activeEffects(), 0);
    EXPECT_EQ(settings->getInt("playerLevel"), 2);
    // The carried experience counts on the next spin, once.
    spinToTheEnd();
    EXPECT_EQ(level() + "/" + progress(), c.next);
  }
}

TEST_F(Levels, CountersStopAtTheirLimitsAndStayDecimalText) {
  startWith({{"playerLevel", kIntLimit},
             {"playerEXP", "9223372036854775800"},
             {"playerCurEXP", "9223372036854775800"}});
  EXPECT_EQ(x().vExpLeft, kIntLimit);
  // Both counters have 7 left before the 64-bit limit, so the gain fills them instead of wrapping.
  // The threshold is then taken from the carried amount, 9223372036854775807 - 2147483647 =
  // 9223372034707292160, though the level itself cannot go higher.
  x().LevelUpdate(90000001);
  EXPECT_EQ(x().vLevel, kIntLimit);
  EXPECT_EQ(x().allEXP, kExpLimit);
  EXPECT_EQ(x().vCurrExp, kExpLimit - kIntLimit);
  EXPECT_EQ(stored("playerEXP"), "9223372036854775807");
  EXPECT_EQ(stored("playerCurEXP"), "9223372034707292160");
  EXPECT_EQ(settings->getInt("playerLevel"), kIntLimit);
  EXPECT_EQ(level(), "2147483647");
  EXPECT_EQ(progress(), "9223372034707292160/2147483647");
  restart();
  EXPECT_EQ(x().allEXP, kExpLimit);
  EXPECT_EQ(x().vCurrExp, kExpLimit - kIntLimit);
  x().LevelUpdate(5);
  EXPECT_EQ(x().allEXP, kExpLimit);
}

TEST_F(Levels, LongNumbersShrinkToStayInsideTheirBoxes) {
  // These values give 10 digits for the level and 30 characters for the progress, the longest
  // texts the two labels can show.
  startWith({{"playerLevel", kIntLimit}, {"playerCurEXP", "9223372036854775807"}});
  for (const char* name : {"LevelLabel", "LevelProgressLabel"}) {
    SCOPED_TRACE(name);
    auto* text = node(name).get<platform::ui::Label>();
    const float width = services().text.measure(text->runs(), text->fontSize).x;
    EXPECT_LE(width, node(name).get<platform::ui::RectTransform>()->size().x);
  }
  // A short number keeps the full size.
  startWith({});
  EXPECT_EQ(node("LevelProgressLabel").get<platform::ui::Label>()->fontSize, x().processFontSize);
}

TEST_F(Levels, DamagedStoredValuesStartAtLevelOneAndAreWrittenCleanByTheNextGain) {
  startWith({{"playerLevel", std::string("ten")}, {"playerEXP", "-500"}, {"playerCurEXP", "lots"}});
  EXPECT_EQ(level(), "1");
  EXPECT_EQ(progress(), "0/11");
  // A gain of 5 stays under the 11 needed, so no level-up is involved, and all three keys are
  // still rewritten. The total becomes 5 and not -495, as the stored -500 counted as nothing.
  x().LevelUpdate(5);
  EXPECT_EQ(progress(), "5/11");
  EXPECT_EQ(stored("playerEXP"), "5");
  EXPECT_EQ(stored("playerCurEXP"), "5");
  // The fallback of -1 cannot be mistaken for the expected 1, so the level must really be stored
  // as an int again.
  EXPECT_EQ(settings->getInt("playerLevel", -1), 1);
  for (int bad : {0, -4}) {
    startWith({{"playerLevel", bad}});
    EXPECT_EQ(level(), "1") << bad;
    EXPECT_EQ(progress(), "0/11") << bad;
  }
}

TEST_F(Levels, ALevelUpCelebratesBesideTheWellForThreeSecondsWithItsJingle) {
  (void)services().sound.takePlayed();
  // Exactly the 11 needed, so nothing is carried and the later gain of 13 meets level 2's
  // threshold. The sound log was emptied first, so the jingle counted below belongs to this
  // level-up.
  x().LevelUpdate(11);
  EXPECT_EQ(activeEffects(), 1);
  frame();
  const auto played = services().sound.takePlayed();
  EXPECT_EQ(std::count(played.begin(), played.end(), "level_up"), 1);
  // The plate sits clear of the numbers it celebrates and of the reels.
  platform::Node* copy = node("MainGame").child(node("MainGame").childCount() - 1);
  // The effect is looked up as the last child of `MainGame`, so one placed elsewhere in the order
  // stops the test here.
  ASSERT_EQ(copy->name(), "LevelUpEffect");
  advance(0.5);
  const platform::Rect plate = copy->findDescendant("LevelUpPlate")->get<platform::ui::RectTransform>()->canvasRect();
  for (const char* other : {"LevelWell", "ReelFrame"}) {
    const platform::Rect r = node(other).get<platform::ui::RectTransform>()->canvasRect();
    // Two boxes are apart when one ends before the other begins on either axis. Touching edges
    // count as apart.
    const bool apart = plate.x + plate.w <= r.x || r.x + r.w <= plate.x || plate.y + plate.h <= r.y || r.y + r.h <= plate.y;
    EXPECT_TRUE(apart) << other;
  }
  // One frame, 0.5 and 2.6 seconds come to just over three, so the effect must be gone by now.
  advance(2.6);
  EXPECT_EQ(activeEffects(), 0);
  // Without an effect a level-up still counts.
  x().fxLVUP = nullptr;
  x().LevelUpdate(13);
  EXPECT_EQ(level(), "3");
  EXPECT_EQ(activeEffects(), 0);
}

}  // namespace
