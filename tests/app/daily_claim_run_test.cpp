/*
 * Plays the daily bonus through the real program, with the date set by the script: claims on
 * consecutive days, a repeat on the same day, and dates the today command must refuse. State
 * passes from one run to the next only through the data folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/storage/json.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The program headless in this process; the data folder lasts across runs, as a player's does.
class DailyClaimRun : public ::testing::Test {
 public:
  TempDir data;
  int code = 0;
  std::string err;

  // Replaces code and err on each call, so they describe the latest run.
  std::vector<platform::Json> run(const std::string& commands) {
    const auto r = testing_support::runProgram(
        {"--headless", "--offline", "--seed", "3", "--data-dir", data.path().string(), "--do", commands});
    code = r.code;
    err = r.err;
    return r.dumps();
  }
};

TEST_F(DailyClaimRun, ClaimsOnTwoConsecutiveDatesPayTwoDaysAndTheMachineSeesThem) {
  auto first = run("today 2026-05-10; wait 1; click DailyClaimButton; wait 0.5; dump");
  ASSERT_EQ(code, 0) << err;
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]["daily"]["day"], 1);
  EXPECT_EQ(first[0]["daily"]["lastClaim"], "2026-05-10");
  // The first day adds 100,000 to the starting 6,000,000. The setting holds the balance as text,
  // the machine's dump as a number.
  EXPECT_EQ(first[0]["settings"]["mm"], "6100000");

  auto second = run("today 2026-05-11; wait 1; click DailyClaimButton; wait 0.5; dump; scene Game; wait 1; dump");
  ASSERT_EQ(code, 0) << err;
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0]["daily"]["day"], 2);
  EXPECT_EQ(second[0]["settings"]["dailyStreak"], 2);
  // The second day in a row pays 150,000 on top of 6,100,000.
  EXPECT_EQ(second[0]["settings"]["mm"], "6250000");
  EXPECT_EQ(second[1]["machine"]["money"], 6250000.0);
}

TEST_F(DailyClaimRun, ARepeatedClaimTheSameDayIsRefusedAndPaysNothing) {
  run("today 2026-05-10; wait 1; click DailyClaimButton; wait 0.5");
  ASSERT_EQ(code, 0) << err;
  // The click on the claimed button stops the script, so the last dump never runs and just one
  // arrives.
  auto again = run("today 2026-05-10; wait 1; click DailyButton; wait 0.5; dump; click DailyClaimButton; dump");
  EXPECT_NE(code, 0);
  // One newline means the refusal is a single line of error output.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("DailyClaimButton"), std::string::npos) << err;
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]["buttons"]["DailyCanvas/DailyPanel/DailyBody/DailyClaimButton"], false);
  EXPECT_EQ(again[0]["daily"]["claimable"], false);
  EXPECT_EQ(again[0]["settings"]["mm"], "6100000");
}

TEST_F(DailyClaimRun, TodayTakesOnlyARealDate) {
  // A word, a day February does not have, and a month and day without their leading zeros.
  for (const char* bad : {"tomorrow", "2026-02-30", "2026-5-1"}) {
    run(std::string("dump; today ") + bad);
    EXPECT_NE(code, 0) << bad;
    EXPECT_NE(err.find("today takes a date YYYY-MM-DD"), std::string::npos) << err;
  }
}

}  // namespace
