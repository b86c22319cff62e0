#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "platform/net/http.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "support/slot_fixture.h"

namespace {

// Watches a spin frame by frame: when each reel lands, when the stop sounds play and when
// the evaluation charges the stake.
class SpinCycle : public testing_support::SlotFixture {
 public:
  std::vector<double> landings, stops;
  std::vector<std::string> played;
  double evaluated = -1;

  void watch(double seconds) {
    const double start = engine->time().now;
    size_t landed = m->result.size();
    const double money = m->money;
    services().sound.takePlayed();
    for (uint64_t f = platform::VirtualClock::framesFor(seconds); f > 0; --f) {
      frame();
      const double t = engine->time().now - start;
      for (auto& clip : services().sound.takePlayed()) {
        if (clip == "reel_stop") stops.push_back(t);
        played.push_back(clip);
      }
      if (m->result.size() != landed && m->result.size() % 3 == 0 && m->result.size() > 0) {
        landings.push_back(t);
        landed = m->result.size();
      }
      if (evaluated < 0 && m->money != money) evaluated = t;
    }
  }

};

TEST_F(SpinCycle, TheReelsLandInTurnAndTheEvaluationFollows) {
  scriptSpin(0.5f, symbol("cherry"));  // new player: no line win allowed
  m->Spin();
  watch(4);
  const std::vector<double> expect{0.35, 0.60, 0.85, 1.10, 1.35};
  ASSERT_EQ(landings.size(), 5u);
  ASSERT_EQ(stops.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(landings[i], expect[i], 1.0 / 60 + 1e-9) << "reel " << i;
    EXPECT_NEAR(landings[i] - stops[i], 0.05, 1.0 / 60 + 1e-9) << "reel " << i;
  }
  EXPECT_NEAR(evaluated - landings[4], 1.25, 1.0 / 60 + 1e-9);
  // No win: the stake is charged and shown at once.
  EXPECT_EQ(m->money, 6000000 - 450000);
  EXPECT_EQ(label("MoneyLabel"), "5,550,000");
  EXPECT_EQ(label("WinLabel"), "0");
  EXPECT_EQ(settings->getString("mm"), "5550000");
  EXPECT_EQ(settings->getInt("totalSpin"), 1);
  EXPECT_TRUE(m->bingoList.empty());
}

TEST_F(SpinCycle, TwoScattersByTheSecondReelExtendEveryLaterReel) {
  // Every cell rolls in as a scatter; one per reel stays, so the second reel's landing has
  // sounded two and raised the anticipation for reels 2 to 4. At exactly 0.60 a new player's
  // spin may both win and show scatters, so the second reel is not rewritten.
  scriptSpin(0.60f, symbol("scatter"));
  m->Spin();
  // Up to the last landing, before the evaluation's award sounds its own scatter clip.
  watch(6);
  ASSERT_EQ(landings.size(), 5u);
  // Reel 2 gains 14 steps; reel 3 21 twice; reel 4 28 three times.
  const std::vector<double> expect{0.35, 0.60, 0.85 + 14 * 0.05, 1.10 + 42 * 0.05, 1.35 + 84 * 0.05};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(landings[i], expect[i], 1.0 / 60 + 1e-9) << "reel " << i;
  EXPECT_EQ(m->sScatter, 5);
  // One chime per counted scatter, rising, the last clip repeating past the third.
  std::vector<std::string> chimes;
  std::copy_if(played.begin(), played.end(), std::back_inserter(chimes),
               [](const std::string& s) { return s.rfind("scatter", 0) == 0; });
  EXPECT_EQ(chimes, (std::vector<std::string>{"scatter1", "scatter2", "scatter3", "scatter3", "scatter3"}));
}

TEST_F(SpinCycle, APressWhileTheReelsRollIsIgnored) {
  m->Spin();
  advance(0.2);
  const int spins = m->totalSpin;
  m->Spin();
  EXPECT_EQ(m->totalSpin, spins);
  EXPECT_FALSE(m->butSpin->get<platform::ui::Button>()->interactable());
}

TEST_F(SpinCycle, HoldingTheSpinButtonTwoSecondsSwitchesToAutoPlay) {
  platform::ui::UiSystem ui;
  scriptSpin(0.5f, symbol("cherry"));  // no feature may hold the machine afterwards
  ASSERT_TRUE(ui.pressByName(scene(), "SpinButton"));
  advance(1.9);
  ASSERT_TRUE(ui.releaseByName(scene(), "SpinButton"));  // a click: one ordinary spin
  EXPECT_FALSE(m->isAuto);
  EXPECT_EQ(m->totalSpin, 1);
  advance(6);
  m->isInput = true;
  ASSERT_TRUE(ui.pressByName(scene(), "SpinButton"));
  services().sound.takePlayed();
  advance(2.0);
  EXPECT_TRUE(m->isAuto);
  EXPECT_FALSE(m->butSpin->activeSelf());
  EXPECT_TRUE(m->butAutoSpin->activeSelf());
  EXPECT_EQ(m->totalSpin, 2);  // spun at once
  auto sounds = services().sound.takePlayed();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "button_click"), sounds.end());
}

TEST_F(SpinCycle, TheSpinCountSentinelNeverMoves) {
  m->totalSpin = -1;
  m->Spin();
  EXPECT_EQ(m->totalSpin, -1);
  EXPECT_FALSE(settings->hasKey("totalSpin"));
}

TEST_F(SpinCycle, TheJackpotShareAndExperienceUseTheSinglePrecisionTenth) {
  std::vector<double> exp;
  m->levelUpdate = [&](double e) { exp.push_back(e); };
  // The contribution of each spin, as the form posted to the jackpot pool says it.
  auto contributions = [&] {
    std::vector<std::string> out;
    for (auto& r : services().http.takeSentLog())
      if (r.url.ends_with("jackpot.php")) out.push_back(r.fields.at(1).second);
    return out;
  };
  contributions();
  // Each spin lands and is evaluated before the next one may start.
  auto spinToTheEnd = [&] {
    scriptSpin(0.5f, symbol("cherry"));  // no feature may hold the machine afterwards
    m->Spin();
    advance(4);
    ASSERT_FALSE(m->spinInFlight);
  };
  spinToTheEnd();
  m->timeCounter = 30;
  spinToTheEnd();
  EXPECT_EQ(contributions(), (std::vector<std::string>{"45000", "45000"}));
  EXPECT_EQ(exp, (std::vector<double>{45000, 90000}));
  // 900,000,000 x 0.1f is 90,000,001 once widened.
  m->money = 1e10;
  m->betIndex = 10;
  m->SetBet();
  m->Spin();
  EXPECT_EQ(contributions(), (std::vector<std::string>{"90000001"}));
}

}  // namespace
