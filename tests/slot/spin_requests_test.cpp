#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/wheel_controller.h"
#include "platform/scene/animator.h"
#include "platform/ui/input.h"
#include "platform/scene/trigger_log.h"
#include "platform/ui/ui_system.h"
#include "support/slot_fixture.h"

namespace {

using testing_support::WindowFixture;

// Spin requests from every path, made in every phase of the machine: which are refused,
// which start a spin and which take the place of a pending restart. Whatever happens,
// the spins counted, the spins evaluated and the balance must agree afterwards.
class SpinRequests : public WindowFixture {
 public:
  platform::ui::UiSystem ui;
  // The window the spin in flight is given once its reels have landed; later spins lose.
  Window next{};
  bool haveNext = false;
  // Coins charged as stakes since the ledger was opened.
  int paidSpins = 0, freeSpins = 0;

  void SetUp() override {
    WindowFixture::SetUp();
    // Spins land on noWin() unless a phase asks for another window.
    engine->random().seed(7);
  }

  // One frame; a spin whose fifth reel has landed is given its window before it is
  // evaluated, and every evaluation is booked as a stake or a free spin.
  void step() {
    const int freeBefore = m->totalFreeSpins;
    const int evaluated = m->evaluations;
    const size_t landed = m->result.size();
    frame();
    // The fifth reel landed in this frame (the list keeps the last spin's cells until the
    // next spin's first reel lands).
    if (m->spinInFlight && m->result.size() == 15 && landed != 15) {
      setWindow(haveNext ? next : noWin());
      haveNext = false;
    }
    if (m->evaluations != evaluated) (freeBefore > 0 ? freeSpins : paidSpins) += m->evaluations - evaluated;
  }
  void play(double seconds) {
    for (uint64_t f = platform::VirtualClock::framesFor(seconds); f > 0; --f) step();
  }
  void playUntil(const std::function<bool()>& done, double limit = 20) {
    for (uint64_t f = platform::VirtualClock::framesFor(limit); f > 0 && !done(); --f) step();
    ASSERT_TRUE(done()) << "the machine never got there";
  }
  // A spin by the machine's own gate, landing on `w`, played up to its evaluation.
  void spinTo(const Window& w) {
    next = w;
    haveNext = true;
    const int evaluated = m->evaluations;
    m->isInput = true;
    m->Spin();
    ASSERT_TRUE(m->spinInFlight);
    playUntil([&] { return m->evaluations != evaluated; });
  }
  Window bonusWindow() const {
    Window w = noWin();
    w[3][0] = X;
    w[3][2] = X;
    w[4][2] = X;
    return w;
  }
  bool wheelShown() const {
    auto* w = game::WheelController::Instance;
    return w && w->node().get<platform::Animator>()->currentState() == "Shown";
  }
  void pressSpace() {
    engine->input().push({platform::InputEvent::Kind::KeyDown, {}, 0, platform::Key::Space, ""});
    step();
    engine->input().push({platform::InputEvent::Kind::KeyUp, {}, 0, platform::Key::Space, ""});
  }
};

enum class Phase {
  Rolling,
  Landing,
  Closing,
  JustEvaluated,
  ContinuationInSeries,
  ContinuationInAutoPlay,
  BonusLeadIn,
  WheelOpen,
  WheelClosing,
  BigWinPanel,
  SpecialOffer,
  MysteryCardChoosing,
};
enum class Request { Button, Space, AutoSpin, ToggleAuto };
enum class Outcome { Refused, Spins, Replaces };

const char* name(Phase p) {
  switch (p) {
    case Phase::Rolling: return "rolling";
    case Phase::Landing: return "landing";
    case Phase::Closing: return "closing";
    case Phase::JustEvaluated: return "just evaluated";
    case Phase::ContinuationInSeries: return "continuation pending in a free-spin series";
    case Phase::ContinuationInAutoPlay: return "continuation pending in auto play";
    case Phase::BonusLeadIn: return "bonus lead-in";
    case Phase::WheelOpen: return "wheel open";
    case Phase::WheelClosing: return "wheel closing";
    case Phase::BigWinPanel: return "big-win panel counting";
    case Phase::SpecialOffer: return "special offer";
    case Phase::MysteryCardChoosing: return "a new series' mystery card flickering";
  }
  return "?";
}
const char* name(Request r) {
  switch (r) {
    case Request::Button: return "spin button";
    case Request::Space: return "Space";
    case Request::AutoSpin: return "AutoSpin";
    case Request::ToggleAuto: return "auto play on";
  }
  return "?";
}

struct Case {
  Phase phase;
  Request request;
  Outcome outcome;
};

TEST_F(SpinRequests, EachPathInEachPhaseIsRefusedStartsOneSpinOrReplacesTheRestart) {
  using enum Phase;
  using enum Request;
  using enum Outcome;
  const std::vector<Case> cases{
      {Rolling, Button, Refused},
      {Rolling, Space, Refused},
      {Rolling, AutoSpin, Refused},
      {Rolling, ToggleAuto, Refused},
      {Landing, Space, Refused},
      {Landing, AutoSpin, Refused},
      {Closing, Button, Refused},
      {Closing, ToggleAuto, Refused},
      {JustEvaluated, Button, Refused},
      {JustEvaluated, Space, Refused},
      {ContinuationInSeries, Button, Replaces},
      {ContinuationInSeries, Space, Replaces},
      {ContinuationInSeries, ToggleAuto, Replaces},
      {ContinuationInSeries, AutoSpin, Replaces},
      {ContinuationInAutoPlay, Button, Refused},
      {ContinuationInAutoPlay, AutoSpin, Replaces},
      {BonusLeadIn, Button, Refused},
      {BonusLeadIn, Space, Refused},
      {BonusLeadIn, AutoSpin, Refused},
      {WheelOpen, Space, Refused},
      {WheelOpen, AutoSpin, Refused},
      {WheelOpen, ToggleAuto, Refused},
      {WheelClosing, Button, Spins},
      {WheelClosing, Space, Spins},
      {BigWinPanel, Button, Spins},
      {BigWinPanel, Space, Spins},
      {SpecialOffer, Button, Refused},
      {SpecialOffer, Space, Refused},
      {SpecialOffer, AutoSpin, Refused},
      {SpecialOffer, ToggleAuto, Refused},
      {MysteryCardChoosing, Button, Refused},
      {MysteryCardChoosing, Space, Refused},
      {MysteryCardChoosing, AutoSpin, Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(name(c.request)) + " while " + name(c.phase));
    // Every case starts as a fresh player would, whatever the last one spent.
    settings->setString("mm", "6000000");
    settings->setInt("totalSpin", 0);
    open("Game");
    paidSpins = freeSpins = 0;
    const int spinsAtStart = m->totalSpin;
    double moneyAtStart = m->money;
    double paid = 0;  // what the phase's own windows paid

    switch (c.phase) {
      case Rolling:
        m->Spin();
        play(0.2);
        break;
      case Landing:
        m->Spin();
        play(0.7);
        break;
      case Closing:
        m->Spin();
        play(1.8);
        break;
      case JustEvaluated:
        spinTo(middleWin());
        play(0.5);
        break;
      case ContinuationInSeries:
        m->totalFreeSpins = 3;
        spinTo(middleWin());  // a line win: play goes on 6 s later
        play(2);
        break;
      case ContinuationInAutoPlay:
        m->isAuto = true;
        spinTo(middleWin());
        play(2);
        break;
      case BonusLeadIn:
        spinTo(bonusWindow());
        play(1.5);
        ASSERT_TRUE(m->inBonus);
        break;
      case WheelOpen:
        spinTo(bonusWindow());
        playUntil([&] { return wheelShown(); });
        break;
      case WheelClosing: {
        spinTo(bonusWindow());
        playUntil([&] { return wheelShown(); });
        const double before = m->money;
        ASSERT_TRUE(ui.clickByName(scene(), "WheelSpinButton"));
        playUntil([&] { return !m->featureOpen; });
        paid = m->money - before;
        play(0.1);
        break;
      }
      case BigWinPanel:
        m->lanes = 1;
        m->betIndex = 5;  // 2,000,000 a line: three cherries pay 10,000,000
        m->SetBet();
        spinTo(middleWin());
        play(3);
        ASSERT_GT(m->bigWinValue, 0);
        break;
      case SpecialOffer:
        m->lanes = 9;
        m->money = moneyAtStart = m->totalBet;  // the stake leaves nothing: the offer opens
        spinTo(noWin());
        play(1.5);
        ASSERT_TRUE(m->offerOpen);
        break;
      case MysteryCardChoosing:
        spinTo(withScatters(noWin()));  // ten free spins: a new series picks its symbol
        play(2);
        ASSERT_TRUE(m->choosingMystery);
        break;
    }
    // Three cherries on the middle line pay five times the line bet.
    if (c.phase == JustEvaluated || c.phase == ContinuationInSeries || c.phase == ContinuationInAutoPlay ||
        c.phase == BigWinPanel)
      paid = 5 * m->bet;
    const double moneyBefore = m->money;
    const int started = m->spinsStarted;
    const uint64_t pending = m->autoSpinHandle.running() ? m->autoSpinHandle.id() : 0;

    switch (c.request) {
      case Button:
        ui.clickByName(scene(), "SpinButton");
        step();
        break;
      case Space:
        pressSpace();
        break;
      case AutoSpin:
        m->isAuto = true;  // a restart only spins in auto play or a series
        m->AutoSpin();
        play(1.1);
        break;
      case ToggleAuto:
        m->ToggleAuto();
        step();
        break;
    }

    const int more = m->spinsStarted - started;
    if (c.outcome == Refused) {
      EXPECT_EQ(more, 0);
      EXPECT_EQ(m->money, moneyBefore);
    } else {
      EXPECT_EQ(more, 1);
      EXPECT_TRUE(m->spinInFlight);
    }
    if (c.outcome == Replaces) {
      ASSERT_NE(pending, 0u) << "the phase had no pending restart";
      // The restart the press replaced never comes: the handle holds a new wait or none.
      EXPECT_TRUE(!m->autoSpinHandle.running() || m->autoSpinHandle.id() != pending);
    }
    if (c.phase == BigWinPanel) {
      platform::Node* panel = scene().root().findDescendant("BigWinPanel");
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->get<platform::Animator>()->currentState(), "Hidden");
      EXPECT_FALSE(m->showTotalWin);
    }

    // Let everything settle: auto play off, no one answers a panel.
    m->isAuto = false;
    play(60);  // long enough for a whole series of ten
    EXPECT_FALSE(m->spinInFlight);
    EXPECT_EQ(m->totalSpin - spinsAtStart, m->evaluations);
    // Stakes charged, and what the phase's windows paid; every later window loses.
    EXPECT_DOUBLE_EQ(m->money, moneyAtStart - paidSpins * m->totalBet + paid)
        << paidSpins << " paid spins, " << freeSpins << " free";
    if (c.phase == MysteryCardChoosing) {
      EXPECT_EQ(freeSpins, 10);
    }
    if (c.phase == ContinuationInSeries) {
      EXPECT_EQ(freeSpins, 3);  // the series' three spins, none twice
      EXPECT_EQ(m->totalFreeSpins, 0);
    }
  }
}

// A restart that comes while the offer waits for its answer is held, and the answer lets
// play go on: the series is not lost behind the panel.
TEST_F(SpinRequests, TheOfferHoldsASeriesUntilItIsAnswered) {
  // Fitted to one line of 50,000, the free spin pays nothing and leaves the balance low.
  m->money = 50000;
  m->totalFreeSpins = 2;
  spinTo(noWin());
  ASSERT_TRUE(m->offerOpen);
  const int started = m->spinsStarted;
  play(5);
  EXPECT_EQ(m->spinsStarted, started) << "the series ran on under the offer";
  ASSERT_TRUE(ui.clickByName(scene(), "OfferClaimButton"));
  EXPECT_FALSE(m->offerOpen);
  play(1.1);
  EXPECT_EQ(m->spinsStarted, started + 1);
  play(10);
  EXPECT_EQ(m->totalFreeSpins, 0);
  EXPECT_EQ(m->money, 50000 + 1000000);
  EXPECT_EQ(m->totalSpin, m->evaluations);
}

}  // namespace
