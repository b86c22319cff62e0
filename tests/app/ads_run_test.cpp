/*
 * Runs the whole program with scripted commands and checks its promotions: the lobby banner, the
 * switch that turns them off, the --no-ads option and the interstitial shown when a machine opens.
 * Each test reads the state from the JSON dumps its script prints, in script order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "platform/storage/json.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The dumps key their widgets by full path, while the click commands use just the last name.
constexpr const char* kBanner = "BannerCanvas/BannerButton";
constexpr const char* kSwitch = "Canvas/PromotionsToggle";
constexpr const char* kClose = "InterstitialCanvas/InterstitialPanel/Frame/InterstitialCloseButton";
constexpr const char* kPlay = "InterstitialCanvas/InterstitialPanel/Frame/InterstitialPlayButton";

// The program headless in this process, with or without --no-ads; the data folder lasts
// across runs.
class AdsRun : public ::testing::Test {
 public:
  TempDir data;
  int code = 0;
  std::string err;

  // Each call is a fresh start of the program on the same data folder, and overwrites code and
  // err, so a test checks them before its next run.
  std::vector<platform::Json> run(const std::string& commands, bool noAds = false) {
    std::vector<std::string> args{"--headless", "--offline", "--seed", "5", "--data-dir",
                                  data.path().string(), "--do", commands};
    if (noAds) args.push_back("--no-ads");
    // Checks that the flag reaches the parsed options, so a run meant to have promotions really
    // has them.
    EXPECT_EQ(app::parseOptions(args).options.noAds, noAds);
    auto r = testing_support::runProgram(args);
    code = r.code;
    err = r.err;
    return r.dumps();
  }
};

TEST_F(AdsRun, DumpListsThePromotionsSwitchWhichHidesTheBannerAndIsKept) {
  auto d = run("wait 1; dump; click PromotionsToggle; wait 0.1; dump");
  ASSERT_EQ(code, 0) << err;
  ASSERT_EQ(d.size(), 2u);
  // The fallback is the opposite of the expected value, so a missing entry fails the test too.
  EXPECT_EQ(d[0]["toggles"].value(kSwitch, false), true);
  EXPECT_EQ(d[0]["buttons"].value(kBanner, false), true);
  EXPECT_EQ(d[1]["toggles"].value(kSwitch, true), false);
  // A hidden button is absent from the dump, not listed as false.
  EXPECT_FALSE(d[1]["buttons"].contains(kBanner));
  EXPECT_EQ(d[1]["settings"]["adsOff"], 1);

  // The second start finds the switch still off, and opening a machine then brings no
  // interstitial.
  auto again = run("wait 1; dump; scene Game; wait 5; dump");
  ASSERT_EQ(code, 0) << err;
  EXPECT_EQ(again[0]["toggles"].value(kSwitch, true), false);
  EXPECT_FALSE(again[1]["buttons"].contains(kClose));
  EXPECT_FALSE(again[1]["buttons"].contains(kPlay));
}

TEST_F(AdsRun, DumpNamesTheMachineTheBannerOpensAndAClickOpensIt) {
  auto d = run("wait 1; dump; click BannerButton; wait 0.1; dump");
  ASSERT_EQ(code, 0) << err;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0]["banner"]["shown"], true);
  const std::string opens = d[0]["banner"].value("opens", "");
  // Any of the three machines will do; what counts is that the click below opens the one named
  // here.
  EXPECT_TRUE(opens == "Game" || opens == "Game2" || opens == "Game3") << opens;
  EXPECT_EQ(d[1]["scene"], opens);
}

TEST_F(AdsRun, WithNoAdsNothingIsPromotedAndThereIsNoSwitch) {
  // Five seconds in the machine is longer than the close button's delay, so a late interstitial
  // would show up as well.
  auto d = run("wait 1; dump; scene Game; wait 5; dump", true);
  ASSERT_EQ(code, 0) << err;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_FALSE(d[0]["toggles"].contains(kSwitch));
  EXPECT_FALSE(d[0]["buttons"].contains(kBanner));
  EXPECT_FALSE(d[1]["buttons"].contains(kPlay));
  EXPECT_EQ(err, "");
}

TEST_F(AdsRun, AMachineOpensWithOneInterstitialWhoseCloseButtonComesAfterThreeSeconds) {
  // The dumps fall 1 s and 3.1 s after the machine opens, on either side of the three-second mark,
  // and then a minute after the close.
  auto d = run("scene Game; wait 1; dump; wait 2.1; dump; click InterstitialCloseButton; wait 60; dump");
  ASSERT_EQ(code, 0) << err;
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]["buttons"].value(kPlay, false), true);
  EXPECT_FALSE(d[0]["buttons"].contains(kClose));
  EXPECT_EQ(d[0]["interstitial"]["closable"], false);
  EXPECT_NE(d[0]["interstitial"]["opens"], "Game");  // another machine
  EXPECT_EQ(d[1]["buttons"].value(kClose, false), true);
  EXPECT_EQ(d[1]["interstitial"]["closable"], true);
  // A minute later no second interstitial has followed.
  EXPECT_FALSE(d[2].contains("interstitial"));
  EXPECT_FALSE(d[2]["buttons"].contains(kPlay));
  EXPECT_FALSE(d[2]["buttons"].contains(kClose));
}

}  // namespace
