/*
 * Drives the bonus wheel of a running machine through its round: opening, the turn, the pay, the
 * close and the return of automatic play. The fixture takes the wheel from its static Instance and
 * the machine from SlotFixture. A turn is made predictable by scripting the random draws before
 * the spin button is pressed, as the press uses them up at once. Time then moves frame by frame,
 * so delays are measured to within one frame. The panel must be open before its button takes a
 * press.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/wheel_controller.h"
#include "platform/scene/animator.h"
#include "platform/ui/number_text.h"
#include "platform/random.h"
#include "platform/storage/settings_store.h"
#include "platform/scene/trigger_log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "support/slot_fixture.h"

namespace {

using game::WheelController;

// The wheel of "Game": 100K, 2.5M, 200K, 750K, 300K, 5M, 500K, 1M.
class Wheel : public testing_support::SlotFixture {
 public:
  WheelController* w = nullptr;
  platform::ui::UiSystem ui;

  void SetUp() override {
    SlotFixture::SetUp();
    w = WheelController::Instance;
    ASSERT_NE(w, nullptr);
  }

  platform::Animator& panel() const { return *w->node().get<platform::Animator>(); }
  platform::Animator& mainGame() const { return *m->mainGame->get<platform::Animator>(); }
  float angle() const { return w->wheelObj->localEuler().z; }
  bool spinEnabled() const { return w->spinBut->interactable(); }

  // Frames until `done` holds (at most `limit` seconds); the seconds it took. `each` runs
  // after every frame.
  double runUntil(const std::function<bool()>& done, double limit = 20,
                  const std::function<void()>& each = {}) {
    // The condition is tested before each frame, so one that already holds costs no time and
    // returns 0. Running out of frames is not reported: the result is then about the limit, and
    // the caller's check of the seconds has to catch it.
    const double start = engine->time().now;
    for (uint64_t f = platform::VirtualClock::framesFor(limit); f > 0 && !done(); --f) {
      frame();
      if (each) each();
    }
    return engine->time().now - start;
  }

  // Reads the log without emptying it, so older entries match too; a test takes the log first when
  // it asks about what comes next.
  bool triggered(const std::string& node, const std::string& trigger) {
    for (auto& t : services().triggers.entries())
      if (t.nodePath == node && t.trigger == trigger) return true;
    return false;
  }
};

// A change is noticed only at the end of a frame, so a measured delay may be off by one; the 1e-9
// absorbs rounding in the frame times.
constexpr double kFrame = 1.0 / 60 + 1e-9;

TEST_F(Wheel, LabelsFollowTheSectorsAndLargePrizesAreYellow) {
  platform::Node& ring = *w->itemReward->parent();
  ASSERT_EQ(ring.childCount(), w->wheelRewards.size());
  const platform::Color yellow{1.0f, 0.9215686f, 0.0156863f, 1.0f};
  for (size_t i = 0; i < ring.childCount(); ++i) {
    auto* text = ring.child(i)->child(0)->get<platform::ui::Label>();
    EXPECT_TRUE(ring.child(i)->activeSelf());
    EXPECT_EQ(text->text(), w->wheelRewards[i].Name);
    EXPECT_EQ(text->color() == yellow, w->wheelRewards[i].Reward > 1000000) << text->text();
  }
  EXPECT_EQ(w->wheelRewards[7].Reward, 1000000);  // the bound itself keeps the plain colour
}

TEST_F(Wheel, StartsHiddenAndOpensWithItsMusic) {
  EXPECT_EQ(panel().currentState(), "Hidden");
  EXPECT_FALSE(ui.clickByName(scene(), "WheelSpinButton"));
  services().sound.takePlayed();
  w->OpenWheel();
  frame();
  EXPECT_EQ(panel().currentState(), "Shown");
  EXPECT_TRUE(w->audioSource->isPlaying());
  EXPECT_EQ(services().sound.takePlayed(), std::vector<std::string>{"wheel_music"});
}

struct TurnCase {
  const char* what;
  // The fourth case has two redraws: 1 is a large prize again, 2 is 200K and stays, then 3.5, 4
  // and 3.5 are jitter, turns and duration. One number too many or too few would shift the roles
  // of those after it.
  std::vector<double> draws;  // sector, v, redraws, jitter, turns, duration
  int32_t sector;
  // Turns times 360, less 45 degrees for each sector, plus the jitter; whole turns stay in the
  // value. The first case gives 4 * 360 - 3 * 45 - 10 = 1295.
  float angle;
  double seconds;
};

// Each turn lands on the drawn sector at its angle after the drawn duration, always turning
// forward, and pays it; the cases run one after another on the same wheel.
TEST_F(Wheel, TheTurnEndsOnTheDrawnSectorAndPaysIt) {
  const std::vector<TurnCase> cases{
      {"sector 3, fewest turns, jitter -10, 3 s", {3, 0.2, -10, 4, 3}, 3, 4 * 360 - 135 - 10, 3},
      {"sector 4, most turns, jitter +10, 5 s", {4, 0.9, 10, 6, 5}, 4, 6 * 360 - 180 + 10, 5},
      {"a large prize in the first 5 %", {5, 0.03, 0, 5, 4}, 5, 5 * 360 - 225, 4},
      {"a large prize drawn again", {1, 0.5, 1, 2, 3.5, 4, 3.5}, 2, 4 * 360 - 90 + 3.5f, 3.5},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    w->OpenWheel();
    frame();
    const double money = m->money;
    const int32_t reward = w->wheelRewards[static_cast<size_t>(c.sector)].Reward;
    engine->random().script(c.draws);
    ASSERT_TRUE(ui.clickByName(scene(), "WheelSpinButton"));
    EXPECT_EQ(engine->random().scriptedLeft(), 0u);
    EXPECT_FALSE(spinEnabled());
    EXPECT_TRUE(w->fxSouce->isPlaying());
    // Read after the press, so a reset of the angle by the press does not count as turning back:
    // the third case ends at 1575, below the 1990 where the second stopped.
    float last = angle();
    bool forward = true;
    const double paid = runUntil([&] { return m->money != money; }, 8, [&] {
      if (angle() < last) forward = false;
      last = angle();
    });
    EXPECT_NEAR(paid, c.seconds, kFrame);
    EXPECT_TRUE(forward);
    EXPECT_FLOAT_EQ(angle(), c.angle);
    EXPECT_EQ(m->money, money + reward);
    EXPECT_EQ(m->lastWin, reward);
    EXPECT_EQ(label("WinLabel"), platform::formatGrouped(reward));
    EXPECT_FALSE(w->fxSouce->isPlaying());
    // The next case opens the same wheel, so this one has to close first.
    runUntil([&] { return panel().currentState() == "Hidden"; });
  }
  EXPECT_EQ(settings->getString("mm"), platform::formatStoredBalance(m->money));
}

TEST_F(Wheel, ClosesTwoSecondsAfterThePayAndAutoPlayResumesASecondLater) {
  m->isAuto = true;
  // Hidden by hand, so that finding the main game Shown further down means the close brought it
  // back.
  m->mainGame->get<platform::Animator>()->setTrigger("Hide");
  w->OpenWheel();
  frame();
  const double money = m->money;
  const int spins = m->totalSpin;
  engine->random().script({0, 0.9, 0, 5, 3});
  ASSERT_TRUE(ui.clickByName(scene(), "WheelSpinButton"));
  runUntil([&] { return m->money != money; });
  // Drops the triggers of opening and spinning, so the Hide and Show found below were fired after
  // the pay.
  services().triggers.take();

  const double closed = runUntil([&] { return spinEnabled(); });
  EXPECT_NEAR(closed, 2, kFrame);
  EXPECT_TRUE(triggered("Canvas/WheelPanel", "Hide"));
  EXPECT_TRUE(triggered("Canvas/MainGame", "Show"));
  EXPECT_EQ(panel().currentState(), "Hidden");
  EXPECT_EQ(mainGame().currentState(), "Shown");
  EXPECT_EQ(m->totalSpin, spins);

  // Counted from the close, so auto play spins three seconds after the pay.
  const double spun = runUntil([&] { return m->totalSpin != spins; });
  EXPECT_NEAR(spun, 1, kFrame);
  // The music fades over two seconds from one second after the close, easing out (a quarter
  // of its volume left halfway), then stops.
  EXPECT_NEAR(w->audioSource->volume(), 1, 0.02);
  advance(1);
  EXPECT_NEAR(w->audioSource->volume(), 0.25, 0.02);
  advance(1.05);
  EXPECT_FALSE(w->audioSource->isPlaying());
  EXPECT_FLOAT_EQ(w->audioSource->volume(), 1);
  EXPECT_FLOAT_EQ(w->volume, 1);
}

TEST_F(Wheel, ASecondPressDuringTheTurnDoesNotSpinAgain) {
  w->OpenWheel();
  frame();
  const double money = m->money;
  engine->random().script({2, 0.9, 0, 4, 3});
  ASSERT_TRUE(ui.clickByName(scene(), "WheelSpinButton"));
  EXPECT_FALSE(ui.clickByName(scene(), "WheelSpinButton"));
  advance(1);
  EXPECT_FALSE(ui.clickByName(scene(), "WheelSpinButton"));
  advance(3.5);  // paid, not yet closed
  EXPECT_FALSE(ui.clickByName(scene(), "WheelSpinButton"));
  // The turn takes 3 s and the close follows 2 s later, so this passes both. Sector 2 pays 200K
  // once; a second turn from the early presses would show as another prize.
  advance(3);
  EXPECT_EQ(m->money, money + 200000);
}

TEST_F(Wheel, CloseBonusWithoutAPanelStillResumesAndTheCardGameClearsItsFlag) {
  struct Case {
    game::TyleStyle style;
    bool inRiskAfter;
  };
  platform::Node& backdrop = scene().root().createChild("RiskBackground");
  m->riskBackground = &backdrop;
  m->isAuto = true;
  // A machine without a card table: the Wild feature has no panel either.
  for (auto& b : m->payTable->settingBonus)
    if (b.tyleStyle == game::TyleStyle::Wild) b.bonusObj = nullptr;
  // Scatter leaves inRisk set, which holds auto play back; Wild clears it and hides the backdrop,
  // so the same wait brings a spin.
  for (const Case c : {Case{game::TyleStyle::Scatter, true}, Case{game::TyleStyle::Wild, false}}) {
    SCOPED_TRACE(static_cast<int>(c.style));
    m->inRisk = true;
    backdrop.setActive(true);
    services().triggers.take();
    m->CloseBonus(c.style);
    EXPECT_TRUE(services().triggers.take().empty());  // no panel of that style to hide
    EXPECT_EQ(m->inRisk, c.inRiskAfter);
    EXPECT_EQ(backdrop.activeSelf(), c.inRiskAfter);
    const int spins = m->totalSpin;
    advance(1.05);
    // AutoSpin spins unless the card game is still open.
    EXPECT_EQ(m->totalSpin, spins + (c.inRiskAfter ? 0 : 1));
    advance(5);
    m->isInput = true;
  }
}

TEST_F(Wheel, ThreeBonusSymbolsOpenTheWheelAndItsPrizeIsPaid) {
  // Two bonus symbols land on the fourth reel and one on the fifth, which is enough to open the
  // wheel.
  const int32_t A = symbol("cherry"), B = symbol("lemon"), C = symbol("orange"), D = symbol("plum"),
                E = symbol("grapes"), F = symbol("watermelon"), X = symbol("bonus");
  // No line wins; the bonus symbols sit where no line needs them.
  setWindow({{{B, A, C}, {C, D, B}, {D, A, D}, {X, E, X}, {F, F, X}}});
  m->isAuto = true;
  const double before = m->money;
  const int spins = m->totalSpin;
  m->FindMatch(0, 2);
  // Only the stake has moved, which confirms that no line paid.
  EXPECT_EQ(m->money, before - m->totalBet);

  const double opened = runUntil([&] { return panel().currentState() == "Shown"; });
  EXPECT_NEAR(opened, 3, kFrame);
  EXPECT_FALSE(m->inBonus);
  advance(0.5);
  EXPECT_EQ(mainGame().currentState(), "Hidden");
  advance(5);
  EXPECT_EQ(m->totalSpin, spins);  // auto play waits for the wheel

  engine->random().script({6, 0.9, 0, 5, 4});  // 500K
  ASSERT_TRUE(ui.clickByName(scene(), "WheelSpinButton"));
  const double paid = runUntil([&] { return m->money != before - m->totalBet; });
  EXPECT_NEAR(paid, 4, kFrame);
  EXPECT_EQ(m->money, before - m->totalBet + 500000);
  EXPECT_EQ(label("WinLabel"), "500,000");
  EXPECT_NEAR(runUntil([&] { return mainGame().currentState() == "Shown"; }), 2, kFrame);
  EXPECT_NEAR(runUntil([&] { return m->totalSpin != spins; }), 1, kFrame);
}

}  // namespace
