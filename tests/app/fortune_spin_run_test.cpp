/*
 * Spins the lobby's fortune wheel in the real program and follows the coins: the price leaves at
 * the press, the prize arrives once the wheel stops, and the saved count matches at both moments.
 * A press during the spin must change nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/json.h"
#include "platform/ui/number_text.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kCoinsLabel = "FortuneCanvas/FortunePanel/Side/FortuneCoinsLabelWell/FortuneCoinsLabel";
constexpr const char* kSpinButton = "FortuneCanvas/FortunePanel/Side/FortuneSpinButton";
// The amounts a spin may pay; the test accepts any of them, so it does not depend on which one the
// seed brings.
const std::set<int> kPrizes{50, 100, 150, 200, 300, 500, 800, 1000};

// The program headless in this process; the data folder lasts across runs, as a player's does.
class FortuneSpinRun : public ::testing::Test {
 public:
  TempDir data;
  int code = 0;
  std::string err;

  // A later call in the same test starts the program again on the coins the earlier one saved.
  std::vector<platform::Json> run(const std::string& commands) {
    auto r = testing_support::runProgram(
        {"--headless", "--offline", "--seed", "5", "--data-dir", data.path().string(), "--do", commands});
    code = r.code;
    err = r.err;
    return r.dumps();
  }
};

// The lobby loaded again after the setting, so the wheel reads it.
constexpr const char* kOpenWith500 =
    "setting COINS_COUNT 500; scene Lobby; wait 0.5; click FortuneButton; wait 0.5; ";

TEST_F(FortuneSpinRun, ASpinChargesThePricePaysItsPrizeAndSavesTheCoins) {
  auto d = run(std::string(kOpenWith500) + "click FortuneSpinButton; wait 0.1; dump; wait 8; dump");
  ASSERT_EQ(code, 0) << err;
  ASSERT_EQ(d.size(), 2u);
  // The price of 300 is taken from the 500 at once, and is already saved while the wheel still
  // turns.
  EXPECT_EQ(d[0]["fortune"]["coins"], 200);
  EXPECT_EQ(d[0]["fortune"]["spinning"], true);
  EXPECT_EQ(d[0]["settings"]["COINS_COUNT"], 200);
  EXPECT_EQ(d[0]["buttons"][kSpinButton], false);

  const platform::Json& after = d[1]["fortune"];
  EXPECT_EQ(after["spinning"], false);
  // Checked first because get<int>() throws on a value that is not a number.
  ASSERT_TRUE(after["lastPrize"].is_number_integer());
  const int prize = after["lastPrize"].get<int>();
  EXPECT_TRUE(kPrizes.count(prize)) << prize;
  EXPECT_EQ(after["coins"], 200 + prize);
  EXPECT_EQ(d[1]["settings"]["COINS_COUNT"], 200 + prize);
  EXPECT_EQ(d[1]["labels"][kCoinsLabel], platform::formatGrouped(200 + prize));
  // The button comes back only if the coins cover another spin: a prize of 50 leaves 250 and keeps
  // it off, a prize of 100 leaves exactly 300 and turns it on.
  EXPECT_EQ(d[1]["buttons"][kSpinButton], 200 + prize >= 300);

  // The next start of the program reads the coins back.
  auto again = run("wait 0.1; dump");
  ASSERT_EQ(code, 0) << err;
  EXPECT_EQ(again.at(0)["fortune"]["coins"], 200 + prize);
}

TEST_F(FortuneSpinRun, ASecondPressWhileTheWheelTurnsIsRefusedAndChargesNothing) {
  // The second click fails and ends the script, so only the dump before it is printed.
  auto d = run(std::string(kOpenWith500) + "click FortuneSpinButton; wait 1; dump; click FortuneSpinButton; dump");
  EXPECT_NE(code, 0);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("FortuneSpinButton"), std::string::npos) << err;
  ASSERT_EQ(d.size(), 1u);
  // Still 200: the price was charged once.
  EXPECT_EQ(d[0]["fortune"]["coins"], 200);
  EXPECT_EQ(d[0]["settings"]["COINS_COUNT"], 200);
}

}  // namespace
