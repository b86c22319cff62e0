/*
 * Checks the daily reward from its data file up to the lobby: loading or refusing the file, the
 * rule that gives the streak day, the stored claim record, and the panel that shows and pays the
 * reward. The panel tests press buttons through the UI system and read back labels, sounds and
 * settings. Today's date comes from the engine's calendar, which the tests set; the panel takes up
 * a change on the next frame or press. Settings outlive a reopened scene within a test, so claims
 * and offers carry over.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/daily_reward.h"
#include "features/daily_reward_data.h"
#include "features/daily_reward_streak.h"
#include "platform/scene/animator.h"
#include "platform/time/calendar.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "scenes/daily_panel.h"
#include "scenes/scene_checks.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

using game::DailyClaimRecord;
using game::DailyStanding;
using platform::LocalDate;

// Throws on text that is no date, so a mistyped date stops the test instead of passing as some
// other day.
LocalDate date(const char* text) {
  auto d = platform::parseLocalDate(text);
  if (!d) throw std::invalid_argument(text);
  return *d;
}

// Loaded on the first call and shared by later ones. If the load throws, the static stays
// uninitialised and the next call tries again, so each test that needs the data reports the
// failure.
const std::vector<game::DailyDay>& shippedDays() {
  static const auto days = game::loadDailyRewards(SLOTS_SOURCE_DIR "/assets/daily_rewards.json");
  return days;
}

// ---------------------------------------------------------------- the rewards data

TEST(DailyRewardsData, TheShippedFileHasAWeekOfGrowingRewardsWithTheirPictures) {
  const auto& days = shippedDays();
  ASSERT_EQ(days.size(), 7u);
  platform::Resources art(SLOTS_SOURCE_DIR "/assets");
  for (size_t i = 0; i < days.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(days[i].reward.Name.empty());
    if (i > 0) {
      EXPECT_GT(days[i].reward.Reward, days[i - 1].reward.Reward);
    }
    EXPECT_NE(art.load(days[i].picture), nullptr) << days[i].picture;
    EXPECT_NE(art.load(days[i].countPicture), nullptr) << days[i].countPicture;
  }
  EXPECT_EQ(days[0].reward.Name, "100,000");
  EXPECT_EQ(days[0].reward.Reward, 100000);
  EXPECT_EQ(days[6].reward.Reward, 2000000);
}

struct BadFile {
  const char* what;
  const char* text;  // nullptr: no file at all
  const char* says;
};

class DailyRewardsBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(DailyRewardsBadFile, IsRefusedNamingWhatIsWrong) {
  TempDir dir;
  const auto file = dir.path() / "daily_rewards.json";
  if (GetParam().text) std::ofstream(file) << GetParam().text;
  try {
    game::loadDailyRewards(file);
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("daily_rewards.json"), std::string::npos) << e.what();
  }
}

// Puts a valid day before the one under test, so the messages must say day 2, counting from one.
// DAY("3") gives a list of that valid day and the bare number 3.
#define DAY(fields) "{\"days\": [{\"name\": \"A\", \"reward\": 1, \"picture\": \"p\", \"count\": \"c\"}, " fields "]}"
// 2147483648 is one more than the largest signed 32-bit value, so it is the smallest whole reward
// that is too large to hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyRewardsBadFile,
    ::testing::Values(
        BadFile{"missing", nullptr, "cannot be read"}, BadFile{"not json", "{days: [", "not a JSON object"},
        BadFile{"a list", "[]", "not a JSON object"}, BadFile{"no days", "{\"days\": []}", "no \"days\""},
        BadFile{"day not an object", DAY("3"), "day 2 is not an object"},
        BadFile{"no name", DAY("{\"reward\": 5, \"picture\": \"p\", \"count\": \"c\"}"), "day 2 has no \"name\""},
        BadFile{"negative", DAY("{\"name\": \"B\", \"reward\": -5, \"picture\": \"p\", \"count\": \"c\"}"), "day 2 needs"},
        BadFile{"fraction", DAY("{\"name\": \"B\", \"reward\": 2.5, \"picture\": \"p\", \"count\": \"c\"}"), "day 2 needs"},
        BadFile{"beyond 32 bits", DAY("{\"name\": \"B\", \"reward\": 2147483648, \"picture\": \"p\", \"count\": \"c\"}"), "day 2 needs"},
        BadFile{"text reward", DAY("{\"name\": \"B\", \"reward\": \"9\", \"picture\": \"p\", \"count\": \"c\"}"), "day 2 needs"},
        BadFile{"no picture", DAY("{\"name\": \"B\", \"reward\": 9, \"count\": \"c\"}"), "day 2 has no \"picture\""},
        BadFile{"no count", DAY("{\"name\": \"B\", \"reward\": 9, \"picture\": \"p\"}"), "day 2 has no \"count\""}),
    [](const auto& test) {
      // Test names may not hold spaces, so "beyond 32 bits" becomes "beyond_32_bits". The cast is
      // needed because isalnum is undefined for negative char values.
      std::string name = test.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });
#undef DAY

// ---------------------------------------------------------------- the streak rule

struct StreakCase {
  const char* what;
  const char* lastClaim;  // "" for never
  int streak;
  const char* today;
  DailyStanding expected;
};

class DailyStreak : public ::testing::TestWithParam<StreakCase> {};

TEST_P(DailyStreak, GivesTheDayAndWhetherItMayBeClaimed) {
  const StreakCase& c = GetParam();
  DailyClaimRecord record;
  if (*c.lastClaim) record.lastClaim = date(c.lastClaim);
  record.streak = c.streak;
  EXPECT_EQ(game::dailyStanding(record, date(c.today), 7), c.expected);
}

// The day after a claim gives the streak plus one, so 3 becomes 4, and 7 wraps to 1; a missed day
// also gives 1. The same day, or a date before the claim, keeps the streak day and refuses the
// claim. Streaks of 0 and 8 lie outside the week and lead to day 1, open to claim.
INSTANTIATE_TEST_SUITE_P(
    Dates, DailyStreak,
    ::testing::Values(
        StreakCase{"never_claimed", "", 0, "2026-03-01", {1, true}},
        StreakCase{"same_day_twice", "2026-03-01", 3, "2026-03-01", {3, false}},
        StreakCase{"the_next_day", "2026-03-01", 3, "2026-03-02", {4, true}},
        StreakCase{"a_missed_day", "2026-03-01", 3, "2026-03-03", {1, true}},
        StreakCase{"a_month_away", "2026-03-01", 5, "2026-04-01", {1, true}},
        StreakCase{"after_day_7", "2026-03-07", 7, "2026-03-08", {1, true}},
        StreakCase{"day_7_same_day", "2026-03-07", 7, "2026-03-07", {7, false}},
        StreakCase{"clock_set_back_a_day", "2026-03-05", 4, "2026-03-04", {4, false}},
        StreakCase{"clock_set_back_a_year", "2026-03-05", 4, "2025-03-05", {4, false}},
        StreakCase{"over_new_year", "2026-12-31", 2, "2027-01-01", {3, true}},
        StreakCase{"onto_a_leap_day", "2028-02-28", 2, "2028-02-29", {3, true}},
        StreakCase{"past_february_in_a_common_year", "2027-02-28", 2, "2027-03-01", {3, true}},
        StreakCase{"a_streak_beyond_the_week", "2026-03-01", 8, "2026-03-02", {1, true}},
        StreakCase{"no_streak_day", "2026-03-01", 0, "2026-03-01", {1, true}}),
    [](const auto& test) { return std::string(test.param.what); });

TEST(DailyStreakRecord, ReadsWhatItWroteAndTakesBrokenValuesAsNothingClaimed) {
  platform::MemorySettingsStore settings;
  DailyClaimRecord{date("2026-03-04"), 5}.write(settings);
  EXPECT_EQ(settings.getString("dailyLastClaim"), "2026-03-04");
  EXPECT_EQ(settings.getInt("dailyStreak"), 5);
  const auto back = DailyClaimRecord::read(settings, 7);
  EXPECT_EQ(back.lastClaim, date("2026-03-04"));
  EXPECT_EQ(back.streak, 5);

  struct Broken {
    const char* date;
    int streak;
  };
  // 2026-02-30 has the right shape but names no day, and streaks of 0 and 8 fall outside 1 to 7.
  // One bad half discards the other: a valid date with a streak of 8 reads as no claim at all.
  for (const Broken b : {Broken{"yesterday", 3}, Broken{"2026-02-30", 3}, Broken{"2026-03-04", 0},
                         Broken{"2026-03-04", 8}}) {
    SCOPED_TRACE(b.date + std::string(" ") + std::to_string(b.streak));
    settings.setString("dailyLastClaim", b.date);
    settings.setInt("dailyStreak", b.streak);
    const auto r = DailyClaimRecord::read(settings, 7);
    EXPECT_FALSE(r.lastClaim.has_value());
    EXPECT_EQ(r.streak, 0);
  }
}

// ---------------------------------------------------------------- the calendar panel

class DailyPanel : public testing_support::EngineFixture {
 protected:
  platform::ui::UiSystem ui;

  void SetUp() override {
    soundBackend->registerClip("coin", 0.3);
    soundBackend->registerClip("button_click", 0.2);
    // Set before the scene opens, since opening can show the panel by itself and record that date
    // as offered.
    engine->calendar().setToday(date("2026-03-01"));
    open();
  }

  // A scene with the lobby's canvas and the daily reward on it, started.
  void open(const std::function<void(game::StartUpController&)>& before = {}) {
    engine->scenes().registerScene("Daily", [](platform::Scene& s) {
      game::buildDailyReward(game::makeCanvas(s));
    });
    ASSERT_TRUE(engine->scenes().loadNow("Daily"));
    // Runs once the objects exist but before the first frame, so a test can change the
    // controller's data before the panel fills its tiles from it.
    if (before) before(controller());
    engine->triggers().take();
    frame();
  }

  game::StartUpController& controller() { return *game::StartUpController::Instance; }
  platform::Node& node(const std::string& name) {
    platform::Node* n = scene().root().findDescendant(name);
    if (!n) throw std::runtime_error("no node " + name);
    return *n;
  }
  std::string text(const std::string& tile, const char* child) {
    return node(tile).find(child)->get<platform::ui::Label>()->text();
  }
  bool ticked(int day) { return node("Day" + std::to_string(day)).get<platform::ui::Toggle>()->isOn(); }
  bool lit(int day) { return node("Day" + std::to_string(day)).find("Current")->activeSelf(); }
  bool shown() { return node("DailyPanel").get<platform::Animator>()->currentState() == "Shown"; }
  bool claimable() { return node("DailyClaimButton").get<platform::ui::Button>()->interactable(); }
  double balance() { return platform::parseStoredBalance(settings->getString("mm", "6000000")); }
  // Looks in what the store has saved, not in its current values, so a test can tell a balance
  // that was merely set from one that was also saved; -1 means no balance was saved.
  double savedBalance() {
    for (auto& [key, value] : settings->saved())
      if (key == "mm") return platform::parseStoredBalance(std::get<std::string>(value));
    return -1;
  }
  // A failed assertion leaves just this helper, not the test, so the caller's later checks still
  // run after a press that did not land.
  void claim() {
    ASSERT_TRUE(ui.clickByName(scene(), "DailyClaimButton"));
    frame();
  }
  // The frame lets the panel notice the new date; a test that needs the date to turn unseen sets
  // the calendar directly.
  void setToday(const char* text) {
    engine->calendar().setToday(date(text));
    frame();
  }
};

TEST_F(DailyPanel, SevenTilesShowTheRewardNamesAndDayCaptionsFromTheData) {
  const auto& days = shippedDays();
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    const std::string tile = "Day" + std::to_string(i);
    EXPECT_EQ(text(tile, "Name"), days[static_cast<size_t>(i - 1)].reward.Name);
    EXPECT_EQ(text(tile, "Caption"), "DAY " + std::to_string(i));
    EXPECT_EQ(scenes_test::pictureStem(*node(tile).find("Picture")), "day" + std::to_string(i));
  }
  EXPECT_EQ(controller().reward.size(), 7u);
  EXPECT_EQ(scenes_test::missingPictures(scene()), std::vector<std::string>{});
}

TEST_F(DailyPanel, WithFiveRewardsTheLastTwoTilesKeepTheirTextsAndTheStreakTurnsAfterFive) {
  // daysRewards[5] is the sixth tile, the first without a reward once the list is cut to five. Its
  // text is set before the first frame, so a panel that wrote to tiles beyond the data would
  // overwrite SOON.
  open([](game::StartUpController& c) {
    c.reward.resize(5);
    c.daysRewards[5]->find("Name")->get<platform::ui::Label>()->setText("SOON");
  });
  ASSERT_TRUE(ui.clickByName(scene(), "DailyButton"));  // it opened by itself before
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(text("Day" + std::to_string(i), "Caption"), "DAY " + std::to_string(i));
  EXPECT_EQ(text("Day6", "Name"), "SOON");
  EXPECT_EQ(text("Day6", "Caption"), "");
  EXPECT_EQ(text("Day7", "Caption"), "");
  const char* dates[] = {"2026-03-01", "2026-03-02", "2026-03-03", "2026-03-04", "2026-03-05", "2026-03-06"};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(dates[k]);
    setToday(dates[k]);
    // k % 5 + 1 runs from 1 to 5 and returns to 1 on the sixth date: the cycle follows the number
    // of rewards, not the number of tiles.
    EXPECT_EQ(controller().standing().day, k % 5 + 1);
    claim();
    EXPECT_FALSE(ticked(6));
    EXPECT_FALSE(lit(6));
  }
}

TEST_F(DailyPanel, AFreshPlayerSeesDayOneLitWithItsPicturesAndTheClaimOpen) {
  EXPECT_TRUE(lit(1));
  for (int i = 1; i <= 7; ++i) EXPECT_FALSE(ticked(i)) << i;
  for (int i = 2; i <= 7; ++i) EXPECT_FALSE(lit(i)) << i;
  EXPECT_EQ(scenes_test::pictureStem(node("DayPicture")), "day1");
  EXPECT_EQ(scenes_test::pictureStem(node("DayCount")), "count1");
  EXPECT_TRUE(claimable());
  EXPECT_EQ(node("DailyClaimButton").find("Label")->get<platform::ui::Label>()->text(), "CLAIM");
  EXPECT_EQ(node("DailyTodayLabel").get<platform::ui::Label>()->text(), "100,000 COINS");
  EXPECT_EQ(node("DailyBalanceLabel").get<platform::ui::Label>()->text(), "6,000,000");
  EXPECT_TRUE(node("DailyDue").activeSelf());
}

// Day 1 pays 100000 on 6000000 and day 2 adds 150000, giving 6250000. The balance is checked both
// in the store's current values and in its saved ones, so a reward that is paid but not saved
// fails here.
TEST_F(DailyPanel, EachDayPaysItsRewardOnceAndSavesItWithTheDate) {
  claim();
  EXPECT_EQ(balance(), 6100000);
  EXPECT_EQ(savedBalance(), 6100000);
  EXPECT_EQ(settings->getString("dailyLastClaim"), "2026-03-01");
  EXPECT_EQ(settings->getInt("dailyStreak"), 1);
  EXPECT_EQ(services().sound.takePlayed(), (std::vector<std::string>{"button_click", "coin"}));
  EXPECT_TRUE(ticked(1));
  EXPECT_FALSE(claimable());
  EXPECT_EQ(node("DailyClaimButton").find("Label")->get<platform::ui::Label>()->text(), "CLAIMED");
  EXPECT_EQ(node("DailyBalanceLabel").get<platform::ui::Label>()->text(), "6,100,000");
  EXPECT_FALSE(node("DailyDue").activeSelf());

  // The button is off, and a call that still reaches the claim pays nothing.
  EXPECT_FALSE(ui.clickByName(scene(), "DailyClaimButton"));
  controller().Claim();
  EXPECT_EQ(balance(), 6100000);

  setToday("2026-03-02");
  EXPECT_TRUE(claimable());
  EXPECT_TRUE(node("DailyDue").activeSelf());
  EXPECT_TRUE(lit(2));
  EXPECT_EQ(scenes_test::pictureStem(node("DayPicture")), "day2");
  EXPECT_EQ(scenes_test::pictureStem(node("DayCount")), "count2");
  claim();
  EXPECT_EQ(balance(), 6250000);
  EXPECT_EQ(savedBalance(), 6250000);
  EXPECT_EQ(settings->getInt("dailyStreak"), 2);
  EXPECT_TRUE(ticked(1));
  EXPECT_TRUE(ticked(2));
  EXPECT_FALSE(ticked(3));
}

// Two claims leave a streak of 2 dated 2 March. On 20 February the panel keeps day 2 ticked and
// refuses, and the record keeps its later date; otherwise turning the clock back and forth would
// earn rewards again. The third of March directly follows that record, so it pays day 3, 250000.
TEST_F(DailyPanel, AClockSetBackShowsTheLastClaimAndPaysNothingUntilTheDatePassesIt) {
  claim();
  setToday("2026-03-02");
  claim();
  setToday("2026-02-20");
  EXPECT_FALSE(claimable());
  EXPECT_TRUE(lit(2));
  EXPECT_TRUE(ticked(2));
  controller().Claim();
  EXPECT_EQ(balance(), 6250000);
  EXPECT_EQ(settings->getString("dailyLastClaim"), "2026-03-02");

  setToday("2026-03-03");
  EXPECT_TRUE(claimable());
  EXPECT_TRUE(lit(3));
  claim();
  EXPECT_EQ(balance(), 6500000);
}

TEST_F(DailyPanel, AWeekInARowPaysEveryRewardAndTheEighthDayStartsAgain) {
  double expected = 6000000;
  const auto& days = shippedDays();
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // Adding to the day number leaves month and year ends to the calendar functions. The last pass
    // has i = 7, which gives 2026-03-08, and the remainder brings both the day and the reward back
    // to the first.
    setToday(platform::formatLocalDate(platform::fromDayNumber(platform::dayNumber(date("2026-03-01")) + i)).c_str());
    EXPECT_EQ(controller().standing().day, i % 7 + 1);
    claim();
    expected += days[static_cast<size_t>(i % 7)].reward.Reward;
    EXPECT_EQ(balance(), expected);
  }
  EXPECT_TRUE(ticked(1));
  EXPECT_FALSE(ticked(2));
}

TEST_F(DailyPanel, AMissedDayStartsTheStreakAgainAtDayOne) {
  claim();
  setToday("2026-03-02");
  claim();
  setToday("2026-03-04");
  EXPECT_TRUE(lit(1));
  EXPECT_FALSE(ticked(1));
  EXPECT_FALSE(ticked(2));
  claim();
  // The missed third of March makes the last claim a day 1 again, so it adds 100000 rather than
  // the third day's reward, for 6350000 in all.
  EXPECT_EQ(balance(), 6000000 + 100000 + 150000 + 100000);
  EXPECT_EQ(settings->getInt("dailyStreak"), 1);
}

// The day turns between the last frame and the press: the press was meant for what the panel
// showed, so it only brings the calendar up to date; the next press pays the new day.
TEST_F(DailyPanel, APressMadeForADayThatHasPassedOnlyShowsTheNewDay) {
  claim();
  setToday("2026-03-02");
  ASSERT_EQ(node("DailyTodayLabel").get<platform::ui::Label>()->text(), "150,000 COINS");
  engine->calendar().setToday(date("2026-03-05"));  // no frame: the panel still shows day 2
  // Pressed without the claim helper's frame, so the checks below show what the press alone did.
  // The panel had promised 150000 for day 2; the press pays nothing and shows day 1, and the claim
  // after it adds 100000.
  ASSERT_TRUE(ui.clickByName(scene(), "DailyClaimButton"));
  EXPECT_EQ(balance(), 6100000);
  EXPECT_EQ(node("DailyTodayLabel").get<platform::ui::Label>()->text(), "100,000 COINS");
  EXPECT_TRUE(lit(1));
  claim();
  EXPECT_EQ(balance(), 6200000);
  EXPECT_EQ(settings->getString("dailyLastClaim"), "2026-03-05");
}

TEST_F(DailyPanel, TheClaimAddsToTheBalanceAMachineLeftStored) {
  // Written after the panel has opened, so the claim must read the balance when it pays. Working
  // from the balance at opening would store 6100000 instead of 101234.5.
  settings->setString("mm", "1234.5");
  claim();
  EXPECT_EQ(settings->getString("mm"), platform::formatStoredBalance(101234.5));
}

// dailyOffered keeps the date on which the panel opened by itself, apart from the claim. Closing
// without claiming therefore keeps it shut when the scene opens again that day, while the button
// still brings it up.
TEST_F(DailyPanel, OpensByItselfOncePerDayWhileARewardWaits) {
  EXPECT_TRUE(shown());
  EXPECT_EQ(settings->getString("dailyOffered"), "2026-03-01");
  ASSERT_TRUE(ui.clickByName(scene(), "DailyCloseButton"));
  advance(0.5);
  EXPECT_FALSE(shown());

  open();  // back in the lobby the same day: closed means not now
  EXPECT_FALSE(shown());
  ASSERT_TRUE(ui.clickByName(scene(), "DailyButton"));
  advance(0.5);
  EXPECT_TRUE(shown());
  claim();

  // Set directly, since the setToday helper would also run a frame on the old panel; the first
  // frame with the new date should belong to the reopened scene.
  engine->calendar().setToday(date("2026-03-02"));
  open();
  EXPECT_TRUE(shown());
  claim();
  open();  // claimed today: nothing waits
  EXPECT_FALSE(shown());
}

// After a claim the day stays on the one just claimed rather than moving to the next, and
// claimable turns false. lastClaim is an empty string while there is no claim.
TEST_F(DailyPanel, DumpShowsTheStreakDayAndTheLastClaim) {
  const platform::Json before = controller().dumpState();
  EXPECT_EQ(controller().dumpKey(), "daily");
  EXPECT_EQ(before["day"], 1);
  EXPECT_EQ(before["claimable"], true);
  EXPECT_EQ(before["lastClaim"], "");
  EXPECT_EQ(before["today"], "2026-03-01");
  claim();
  setToday("2026-03-02");
  claim();
  const platform::Json after = controller().dumpState();
  EXPECT_EQ(after["day"], 2);
  EXPECT_EQ(after["claimable"], false);
  EXPECT_EQ(after["lastClaim"], "2026-03-02");
}

}  // namespace

namespace {

// Runs the panel inside the lobby that registerScenes sets up, rather than on a bare canvas, to
// check that the lobby carries it and lets go of it.
class DailyInTheLobby : public testing_support::EngineFixture {
 protected:
  platform::ui::UiSystem ui;
  void SetUp() override {
    soundBackend->registerClip("button_click", 0.2);
    engine->calendar().setToday(date("2026-03-01"));
    game::registerScenes(engine->scenes());
  }
  std::string panelState() {
    return scene().root().findPath("DailyCanvas/DailyPanel")->get<platform::Animator>()->currentState();
  }
};

TEST_F(DailyInTheLobby, TheCalendarOpensByItselfAndAgainFromTheCornerButton) {
  ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
  advance(1);
  EXPECT_EQ(panelState(), "Shown");
  ASSERT_TRUE(ui.clickByName(scene(), "DailyClaimButton"));
  ASSERT_TRUE(ui.clickByName(scene(), "DailyCloseButton"));
  advance(1);
  EXPECT_EQ(panelState(), "Hidden");
  ASSERT_TRUE(ui.clickByName(scene(), "DailyButton"));
  advance(1);
  EXPECT_EQ(panelState(), "Shown");
  EXPECT_EQ(settings->getString("mm"), "6100000");
}

// Instance is a static pointer, so it outlives the scene. It has to be null once another scene is
// loaded, or code reaching through it would use a destroyed controller.
TEST_F(DailyInTheLobby, TheCalendarIsGoneWithTheLobby) {
  ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
  frame();
  EXPECT_NE(game::StartUpController::Instance, nullptr);
  ASSERT_TRUE(engine->scenes().loadNow("Game"));
  frame();
  EXPECT_EQ(game::StartUpController::Instance, nullptr);
}

}  // namespace
