/*
 * Drives the lobby's fortune wheel as a player would and checks coins, labels, sounds and lights,
 * then tests the data loading and the spin curve on their own. The spin tests write a balance to
 * the settings, load the scene and open the panel, script the random number that picks the stop,
 * press the button, and run frames until the wheel rests. A spin charges 300 at once and pays at
 * rest, so the balance, the stored value and the counting label can differ for a while. A smaller
 * fixture builds a bare wheel to read where its lights are placed.
 */
#include "features/fortune_wheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "features/fortune_wheel_config.h"
#include "features/fortune_wheel_curve.h"
#include "features/fortune_wheel_data.h"
#include "features/fortune_wheel_lights.h"
#include "features/fortune_wheel_part.h"
#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "scenes/fortune_panel.h"
#include "scenes/widgets.h"
#include "support/engine_fixture.h"

namespace {

using game::FortuneWheel;
using game::FortuneWheelConfig;

// The shipped prizes, in sector order (assets/fortune_wheel.json).
const std::vector<int32_t> kPrizes{50, 100, 150, 200, 300, 500, 800, 1000};

// The lobby's fortune panel on its own scene, built from the shipped data; `adjust` may change
// the configuration before the components wake.
class Fortune : public testing_support::EngineFixture {
 protected:
  platform::ui::UiSystem ui;
  std::function<void(platform::Node&)> adjust;

  void SetUp() override {
    // The tick lasts 0.05 seconds, short enough for the tick pool to have a free place at each pin
    // of a normal spin.
    soundBackend->registerClip("wheel_tick", 0.05);
    soundBackend->registerClip("button_click", 0.2);
    engine->scenes().registerScene("Fortune", [this](platform::Scene& s) {
      platform::Node& canvas = game::makeCanvas(s);
      game::buildFortune(canvas);
      // Runs whenever the scene is built, after the panel has its shipped configuration, so a test
      // has to set `adjust` before it calls `load`.
      if (adjust) adjust(*s.root().findPath("FortuneCanvas/FortunePanel"));
    });
  }

  // Loads the scene and opens the panel from its lobby button.
  void load() {
    // A test writes its balance to the settings before this, as the wheel picks it up while the
    // scene loads. A second call builds the scene again on the same settings.
    ASSERT_TRUE(engine->scenes().loadNow("Fortune"));
    frame();
    ASSERT_TRUE(ui.clickByName(scene(), "FortuneButton"));
    advance(0.5);
  }
  FortuneWheel& wheel() { return *FortuneWheel::Instance; }
  platform::Node& node(const std::string& name) { return *scene().root().findDescendant(name); }
  std::string label(const std::string& name) { return node(name).get<platform::ui::Label>()->text(); }
  platform::ui::Button& spinButton() { return *node("FortuneSpinButton").get<platform::ui::Button>(); }
  // A result of -1 means that no balance has been stored.
  int storedCoins() { return settings->getInt(FortuneWheel::COINS_COUNT, -1); }
  // Spins with the wheel coming to rest on stop `r` of twelve, by the button.
  void spinTo(int r) {
    // The number is queued before the click, because the spin that the click starts draws it. The
    // button has to be enabled, which needs at least 300 coins and no spin under way.
    services().random.script({static_cast<double>(r)});
    ASSERT_TRUE(ui.clickByName(scene(), "FortuneSpinButton"));
  }
  // Runs until the spin has paid.
  void finishSpin() {
    // The bound is ten seconds at 60 frames a second, so a wheel that does not stop gives a
    // failure and not an endless loop.
    for (int i = 0; i < 60 * 10 && wheel().spinning(); ++i) frame();
    ASSERT_FALSE(wheel().spinning());
  }
  // The ticks heard during one whole spin to stop `r`.
  long ticksOfSpinTo(int r) {
    // Drops what was played earlier, so the count starts with this spin.
    services().sound.takePlayed();
    spinTo(r);
    finishSpin();
    const auto played = services().sound.takePlayed();
    return std::count(played.begin(), played.end(), "wheel_tick");
  }
};

TEST_F(Fortune, AFirstStartShowsThreeThousandCoinsAndSavesNothing) {
  load();
  EXPECT_EQ(label("FortuneCoinsLabel"), "3,000");
  EXPECT_EQ(label("FortuneSelectedLabel"), "");
  // The 3,000 coins stand in for a missing key, and showing them does not write one.
  EXPECT_EQ(settings->saveCount(), 0);
  EXPECT_TRUE(spinButton().interactable());
}

TEST_F(Fortune, EverySectorShowsItsPrizeAndTurnsToItsPlace) {
  load();
  ASSERT_EQ(wheel().wheelParts().size(), kPrizes.size());
  EXPECT_EQ(wheel().anglePerReward(), 45);
  for (size_t i = 0; i < kPrizes.size(); ++i) {
    SCOPED_TRACE(i);
    const game::WheelPart& part = *wheel().wheelParts()[i];
    EXPECT_EQ(part.index, static_cast<int32_t>(i));
    EXPECT_EQ(part.valueText->text(), std::to_string(kPrizes[i]));
    // Sector 7 reads -315, so the rotation is expected as it was set and not wrapped into another
    // range. Multiples of 45 are exact in a float, which is why plain equality works.
    EXPECT_EQ(part.node().localEuler().z, -45.0f * static_cast<float>(i));
    EXPECT_TRUE(part.node().activeSelf());
  }
}

TEST_F(Fortune, FiveHundredCoinsAndAHundredPrizeGoTo200ThenCountUpTo300) {
  settings->setInt(FortuneWheel::COINS_COUNT, 500);
  load();
  spinTo(1);  // sector 1 pays 100
  EXPECT_EQ(wheel().Coins(), 200);
  EXPECT_EQ(label("FortuneCoinsLabel"), "200");
  EXPECT_EQ(storedCoins(), 200) << "the charge is saved at once";
  EXPECT_FALSE(spinButton().interactable());
  finishSpin();

  // `finishSpin` returns as soon as the prize is paid: 500 - 300 + 100 = 300 is already held and
  // stored, while the label has yet to start counting.
  EXPECT_EQ(wheel().Coins(), 300);
  EXPECT_EQ(storedCoins(), 300);
  EXPECT_EQ(label("FortuneCoinsLabel"), "200") << "the count-up starts from the balance before the prize";
  // The count-up takes 1.5 seconds, so halfway from 200 to 300 reads about 250, with five either
  // way for frame timing. The further 0.8 seconds pass its end.
  advance(0.75);
  const int halfway = std::stoi(label("FortuneCoinsLabel"));
  EXPECT_GE(halfway, 245);
  EXPECT_LE(halfway, 255);
  advance(0.8);
  EXPECT_EQ(label("FortuneCoinsLabel"), "300");
  EXPECT_TRUE(spinButton().interactable()) << "300 covers the next spin";
  EXPECT_EQ(wheel().lastPrize(), 100);
}

TEST_F(Fortune, ABalanceUnderThePriceRefusesThePress) {
  settings->setInt(FortuneWheel::COINS_COUNT, 250);
  load();
  EXPECT_FALSE(spinButton().interactable());
  EXPECT_FALSE(ui.clickByName(scene(), "FortuneSpinButton"));
  // The handler has to check the balance itself and not rely on the button being disabled.
  wheel().onClickSpinNow();  // a press that reaches the handler all the same
  advance(1);
  EXPECT_EQ(wheel().Coins(), 250);
  EXPECT_FALSE(wheel().spinning());
  EXPECT_EQ(settings->saveCount(), 0);
}

TEST_F(Fortune, TheSectorAtRestUnderThePointerIsPaidForEachOfTheTwelveStops) {
  settings->setInt(FortuneWheel::COINS_COUNT, 100000);
  load();
  // Twelve stops share eight sectors, so sectors 0 to 3 have two stops each and sectors 4 to 7
  // have one. Stop 9, for example, lands on sector 1: 300 is charged and 100 paid, a change of
  // -200.
  for (int r = 0; r < 12; ++r) {
    SCOPED_TRACE(r);
    const int32_t before = wheel().Coins();
    spinTo(r);
    advance(2.5);
    EXPECT_TRUE(wheel().spinning());
    EXPECT_NE(label("FortuneSelectedLabel"), "") << "the prize under the pointer shows while it turns";
    finishSpin();
    // Eight sectors of 45 degrees: stops 8 to 11 land on sectors 0 to 3 again.
    const int32_t prize = kPrizes[static_cast<size_t>(r % 8)];
    EXPECT_EQ(wheel().lastPrize(), prize);
    EXPECT_EQ(wheel().Coins(), before - 300 + prize);
    EXPECT_EQ(label("FortuneSelectedLabel"), "");
    EXPECT_EQ(wheel().SelectedReward(), 0);
  }
}

TEST_F(Fortune, TheSelectedLabelFollowsTheSectorThatLastMetThePointer) {
  settings->setInt(FortuneWheel::COINS_COUNT, 1000);
  load();
  spinTo(0);
  std::vector<std::string> seen;
  // A prize is recorded when the label changes, so a sector counts once however many frames it
  // shows for. The label is cleared at rest, and that empty text is left out.
  while (wheel().spinning()) {
    frame();
    const std::string now = label("FortuneSelectedLabel");
    if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
  }
  // The wheel turns counter-clockwise, so from sector 0 the pointer meets sectors 1, 2, 3, ...
  // in turn, five times round, back to sector 0.
  ASSERT_EQ(seen.size(), 40u) << testing::PrintToString(seen);
  // Sector 0 starts under the pointer but is not announced there. It first shows after the other
  // seven, as the eighth entry.
  EXPECT_EQ(seen[0], "100");
  EXPECT_EQ(seen[1], "150");
  EXPECT_EQ(seen[2], "200");
  EXPECT_EQ(seen[7], "50");
  EXPECT_EQ(seen.back(), "50");
}

TEST_F(Fortune, EveryPinPassingThePointerTicks) {
  settings->setInt(FortuneWheel::COINS_COUNT, 1000);
  load();
  // One pin on each sector edge: five turns and three sectors pass 5 x 8 + 3 edges.
  EXPECT_EQ(ticksOfSpinTo(3), 43);
}

TEST_F(Fortune, ATickPoolOfFiveDropsTicksWhileAllAreBusy) {
  // Registered again before `load`, the clip now outlasts the spin and no place in the pool comes
  // free. Stop 0 passes 5 x 8 = 40 pins, of which the first five are heard.
  soundBackend->registerClip("wheel_tick", 30);  // never ends during the spin
  settings->setInt(FortuneWheel::COINS_COUNT, 1000);
  load();
  EXPECT_EQ(ticksOfSpinTo(0), 5);
}

TEST_F(Fortune, APressDuringASpinIsIgnored) {
  settings->setInt(FortuneWheel::COINS_COUNT, 1000);
  load();
  spinTo(2);
  advance(1);
  // Both ways in are tried, the button's handler and the spin itself, since each must refuse while
  // the wheel turns.
  wheel().onClickSpinNow();
  wheel().StartSpin();
  EXPECT_EQ(wheel().Coins(), 700) << "no second charge";
  finishSpin();
  EXPECT_EQ(wheel().Coins(), 700 + kPrizes[2]);
  // The extra time would reveal a press that had been kept and started a spin later.
  advance(0.2);
  EXPECT_FALSE(wheel().spinning()) << "no second turn started";
}

TEST_F(Fortune, ANewSpinStopsTheCountUpSoTheLabelShowsTheTrueBalance) {
  settings->setInt(FortuneWheel::COINS_COUNT, 1000);
  load();
  spinTo(7);  // 1,000
  finishSpin();
  advance(0.3);  // the count-up from 700 to 1,700 is under way
  ASSERT_NE(label("FortuneCoinsLabel"), "1,700");
  // The wheel already holds 1,700 although the label is still counting, so the charge leaves 1,400
  // and the label has to jump there at once.
  spinTo(0);
  EXPECT_EQ(label("FortuneCoinsLabel"), "1,400");
  // Long enough for the old count-up to have run out, while the new spin is still turning and has
  // paid nothing that could change the 1,400.
  advance(1.5);
  EXPECT_EQ(label("FortuneCoinsLabel"), "1,400") << "the stopped count-up never writes again";
}

TEST_F(Fortune, CoinsSaturateAtTheLargest32BitValue) {
  // INT_MAX - 100 - 300 + 1000 would be 600 above the limit, so the prize is paid only up to it.
  settings->setInt(FortuneWheel::COINS_COUNT, INT_MAX - 100);
  load();
  spinTo(7);
  finishSpin();
  EXPECT_EQ(wheel().Coins(), INT_MAX);
  EXPECT_EQ(storedCoins(), INT_MAX);
  advance(2);
  EXPECT_EQ(label("FortuneCoinsLabel"), "2,147,483,647");
  // Ten digits shrink to stay inside the well.
  const auto& coins = *node("FortuneCoinsLabel").get<platform::ui::Label>();
  EXPECT_LT(coins.fontSize, 36);
  EXPECT_LE(services().text.measure(coins.runs(), coins.fontSize).x,
            node("FortuneCoinsLabel").get<platform::ui::RectTransform>()->size().x);
  // Copied before `load` builds the scene again, as `coins` refers to a label of the present one.
  const float shrunk = coins.fontSize;
  load();
  EXPECT_EQ(node("FortuneCoinsLabel").get<platform::ui::Label>()->fontSize, shrunk)
      << "as the lobby loads again too";
}

TEST_F(Fortune, CoinsAreKeptAcrossASecondLoadOnTheSameSettings) {
  settings->setInt(FortuneWheel::COINS_COUNT, 500);
  load();
  // 500 - 300 + 300 comes back to 500, so the second load must show that and not the 200 stored
  // during the spin.
  spinTo(4);  // 300
  finishSpin();
  load();
  EXPECT_EQ(wheel().Coins(), 500);
  EXPECT_EQ(label("FortuneCoinsLabel"), "500");
  // What a program that quit right now would read back.
  const auto& saved = settings->saved();
  // Looks in the last save and not in the live store, so a prize that was set but not saved would
  // fail here.
  const auto it = std::find_if(saved.begin(), saved.end(), [](auto& e) { return e.first == "COINS_COUNT"; });
  ASSERT_NE(it, saved.end());
  EXPECT_EQ(std::get<int>(it->second), 500);
}

TEST_F(Fortune, AWheelWithoutPrizesStaysStill) {
  adjust = [](platform::Node& panel) { panel.get<FortuneWheelConfig>()->prizes.clear(); };
  load();
  EXPECT_EQ(wheel().rewardCount(), 0);
  EXPECT_FALSE(spinButton().interactable());
  // The default 3000 coins would cover the price, so it is the empty prize list that refuses the
  // spin, and nothing is charged.
  wheel().onClickSpinNow();
  wheel().StartSpin();
  advance(1);
  EXPECT_FALSE(wheel().spinning());
  EXPECT_EQ(wheel().Coins(), 3000);
  EXPECT_TRUE(wheel().wheelParts().empty());
}

// A light's state is read from the picture it shows: `dots[1]` is the lit one and `dots[0]` the
// dark one.
bool lit(const game::DotLight& light, const platform::PictureRef& on) { return light.spRend->picture == on; }

size_t litCount(const game::LightRing& ring) {
  size_t n = 0;
  for (const game::DotLight* l : ring.lightObjs) n += lit(*l, ring.dots[1]);
  return n;
}

TEST_F(Fortune, LightsBlinkInTurnAtRestAndChaseInPairsDuringASpin) {
  settings->setInt(FortuneWheel::COINS_COUNT, 1000);
  load();
  const game::LightRing& ring = wheel().lights();
  ASSERT_EQ(ring.lightObjs.size(), 30u);
  ASSERT_TRUE(ring.dots[0] && ring.dots[1] && ring.dots[0] != ring.dots[1]);
  advance(0.25);  // the first blink: odd lights lit
  EXPECT_EQ(litCount(ring), 15u);
  EXPECT_TRUE(lit(*ring.lightObjs[1], ring.dots[1]));
  EXPECT_FALSE(lit(*ring.lightObjs[0], ring.dots[1]));
  advance(0.2);  // and then the even ones
  EXPECT_TRUE(lit(*ring.lightObjs[0], ring.dots[1]));
  EXPECT_FALSE(lit(*ring.lightObjs[1], ring.dots[1]));

  spinTo(0);
  EXPECT_EQ(litCount(ring), 0u) << "the spin starts from a dark ring";
  // The peak over one second is kept, since a single frame may catch fewer lit lights. An exact 6
  // also rules out lights that stay lit behind the chasers.
  size_t most = 0;
  for (int i = 0; i < 60; ++i) {
    frame();
    most = std::max(most, litCount(ring));
  }
  EXPECT_EQ(most, 6u) << "three chasers of two lights";
  finishSpin();
  EXPECT_EQ(litCount(ring), 0u);
  advance(0.25);
  EXPECT_EQ(litCount(ring), 15u) << "back to the blink";
}

TEST_F(Fortune, TheLobbyButtonsLightRingFlashesByItself) {
  load();
  const auto* flash = node("ButtonLights").get<game::LightFlash>();
  ASSERT_NE(flash, nullptr);
  ASSERT_EQ(flash->ring().lightObjs.size(), 12u);
  size_t most = 0;
  // Watches for twelve seconds and asks only that some light comes on, which leaves the pattern
  // and its timing open.
  for (int i = 0; i < 60 * 12; ++i) {
    frame();
    most = std::max(most, litCount(flash->ring()));
  }
  EXPECT_GT(most, 0u);
}

TEST_F(Fortune, TheDumpShowsCoinsSpinningAndTheLastPrize) {
  settings->setInt(FortuneWheel::COINS_COUNT, 600);
  load();
  EXPECT_EQ(wheel().dumpKey(), "fortune");
  platform::Json d = wheel().dumpState();
  EXPECT_EQ(d["coins"], 600);
  EXPECT_EQ(d["spinning"], false);
  // Null until a spin has paid, which keeps "no prize yet" apart from a prize of 0.
  EXPECT_TRUE(d["lastPrize"].is_null());
  spinTo(5);
  d = wheel().dumpState();
  EXPECT_EQ(d["coins"], 300);
  EXPECT_EQ(d["spinning"], true);
  finishSpin();
  d = wheel().dumpState();
  EXPECT_EQ(d["coins"], 800);
  EXPECT_EQ(d["lastPrize"], 500);
}

// ---- the ring's places, on a small hand-built wheel ----

// A bare wheel with only a ring of lights, to read the places the wheel gives them.
class FortuneRing : public testing_support::EngineFixture {
 protected:
  // A wheel with `lights` lights and two prizes; returns the lights' z rotations.
  std::vector<float> ringOf(int lights) {
    // `lights` is captured by value because the builder runs later, when the scene is loaded.
    engine->scenes().registerScene("Ring", [lights](platform::Scene& s) {
      platform::Node& panel = s.root().createChild("Panel");
      platform::Node& ring = panel.createChild("Lights");
      for (int i = 0; i < lights; ++i) ring.createChild("Light").add<game::DotLight>();
      auto& config = panel.add<FortuneWheelConfig>();
      config.prizes = {10, 20};
      auto& wheel = panel.add<FortuneWheel>();
      // The ring is handed over inside the builder, so the wheel has it before it wakes and places
      // the lights.
      wheel.lightsParent = &ring;
    });
    EXPECT_TRUE(engine->scenes().loadNow("Ring"));
    frame();
    std::vector<float> z;
    for (const game::DotLight* l : FortuneWheel::Instance->lights().lightObjs) z.push_back(l->node().localEuler().z);
    return z;
  }
};

TEST_F(FortuneRing, TwentyLightsSpanTwentySevenPlacesOf13DegreesWithAGapAfterTheSeventh) {
  const std::vector<float> z = ringOf(20);
  // Seven empty places are added to the lights: 20 + 7 = 27, and 360 / 27 = 13.33 is cut to 13.
  // Lights 0 to 6 take the places of the same number, then light 7 jumps to place 14, at -182. The
  // last light sits at place 26, at -338, still inside one turn.
  EXPECT_EQ(FortuneWheel::Instance->anglePerLight(), 13);
  ASSERT_EQ(z.size(), 20u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(z[static_cast<size_t>(i)], -13.0f * static_cast<float>(i)) << i;
  for (int i = 7; i < 20; ++i) EXPECT_EQ(z[static_cast<size_t>(i)], -13.0f * static_cast<float>(i + 7)) << i;
}

TEST_F(FortuneRing, FewerThanSevenLightsStopAtTheLastLight) {
  const std::vector<float> z = ringOf(4);
  // 4 + 7 = 11 places, and the integer division gives 32. The group before the gap normally holds
  // seven lights, so placing it must stop at the four there are.
  EXPECT_EQ(FortuneWheel::Instance->anglePerLight(), 360 / 11);
  EXPECT_EQ(z, (std::vector<float>{0, -32, -64, -96}));
}

TEST_F(FortuneRing, ARingWithoutLightsStillSpins) {
  EXPECT_TRUE(ringOf(0).empty());
  // No value is checked: the point is that both modes run for a second on an empty list of lights.
  FortuneWheel::Instance->AnimateWheel(false);
  advance(1);
  FortuneWheel::Instance->AnimateWheel(true);
  advance(1);
}

// ---- the data and the curve ----

TEST(FortuneWheelData, TheShippedFileHasEightPrizesTheirColoursAndACurveThatEndsOnTheTarget) {
  const game::FortuneWheelData d = game::loadFortuneWheelData(SLOTS_SOURCE_DIR "/assets/fortune_wheel.json");
  EXPECT_EQ(d.prizes, kPrizes);
  EXPECT_EQ(d.colors.size(), kPrizes.size());
  EXPECT_EQ(d.tickSound, "wheel_tick");
  EXPECT_EQ(d.curve.evaluate(0), 0);
  // The end has to be exactly 1, since the curve scales the turn and a smaller value would leave
  // the wheel short of its stop.
  EXPECT_EQ(d.curve.evaluate(1), 1);
  // It never turns back: each step of the spin turns the wheel further.
  float last = 0;
  for (int i = 1; i <= 100; ++i) {
    const float v = d.curve.evaluate(static_cast<float>(i) / 100);
    // A flat step is accepted, a falling one is not.
    EXPECT_GE(v, last) << i;
    last = v;
  }
}

TEST(FortuneWheelData, EntriesOfTheWrongKindAreLeftOut) {
  const auto j = platform::Json::parse(R"({
    "prizes": [10, "20", 2.5, 4294967296, -5, 30],
    "colors": ["#112233", "red", "#12", 7],
    "lights": -3
  })");
  const game::FortuneWheelData d = game::fortuneWheelDataFrom(j);
  // "20" is text, 2.5 has a fraction and 4294967296 is 2 to the power 32, beyond 32 bits, so these
  // three are dropped one by one and the rest are kept in order. -5 is a whole number in range and
  // stays.
  EXPECT_EQ(d.prizes, (std::vector<int32_t>{10, -5, 30}));
  ASSERT_EQ(d.colors.size(), 1u);
  EXPECT_NEAR(d.colors[0].g, 0x22 / 255.0f, 1e-6);
  // A negative light count becomes 0, while `speedMultiplier`, absent from this text, keeps its
  // default of 5.
  EXPECT_EQ(d.lights, 0);
  EXPECT_EQ(d.speedMultiplier, 5);
}

TEST(FortuneWheelData, AMissingFileGivesAWheelWithoutPrizes) {
  // Capturing has to begin before the load, which reports the missing file on stderr by name and
  // then returns normally.
  testing::internal::CaptureStderr();
  const game::FortuneWheelData d = game::loadFortuneWheelData("no/such/fortune_wheel.json");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(d.prizes.empty());
  EXPECT_NE(err.find("fortune_wheel.json"), std::string::npos);
}

TEST(AnimationCurve, KeysAreHitAndJoinedByTheirSlopes) {
  // A key holds time, value and slope. The keys are put in time order, and outside their range the
  // nearest key's value holds. At one half the joined curve gives 0.025 - 0.35 + 1.1 = 0.775.
  const game::AnimationCurve c({{1, 1, 0}, {0, 0, 2.2f}});  // given out of order
  EXPECT_EQ(c.evaluate(-1), 0);
  EXPECT_EQ(c.evaluate(0), 0);
  EXPECT_EQ(c.evaluate(1), 1);
  EXPECT_EQ(c.evaluate(2), 1);
  // 0.2 t^3 - 1.4 t^2 + 2.2 t at one half.
  EXPECT_NEAR(c.evaluate(0.5f), 0.775f, 1e-5);
  EXPECT_NEAR(game::AnimationCurve::linear().evaluate(0.3f), 0.3f, 1e-6);
  // A curve without keys returns its input, while one with a single key gives that key's value,
  // here 2 at a time after it.
  EXPECT_EQ(game::AnimationCurve().evaluate(0.4f), 0.4f);
  const auto fromJson = game::AnimationCurve::fromJson(platform::Json::parse(R"([{"time": 0, "value": 2}])"));
  EXPECT_EQ(fromJson.evaluate(0.5f), 2);
}

}  // namespace
