#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "evaluation/line_rules.h"
#include "features/wheel_controller.h"
#include "platform/ui/ui_system.h"
#include "support/slot_fixture.h"

namespace {

// A fresh player's first hundred spins in auto play, watched frame by frame. Every coin
// must be accounted for: the end balance is the start minus the stakes charged plus what
// the lines, the scatters and the wheel paid, each worked out here from what was shown.
class AutoPlay : public testing_support::SlotFixture,
                 public ::testing::WithParamInterface<const char*> {
 public:
  void SetUp() override {}

  struct Ledger {
    double stakes = 0, lines = 0, scatters = 0, wheel = 0, offers = 0;
    int spins = 0, freeSpins = 0, series = 0, wheelTurns = 0, bigWins = 0;
  };

  Ledger play(const std::string& machine, int spins) {
    open(machine);
    platform::ui::UiSystem ui;
    Ledger l;
    const double start = m->money;
    bool pendingEvaluation = false;
    int32_t mystery = -1;
    double stake = 0, bet = 0, totalBet = 0;
    int lanes = 0;
    int lastEvaluation = m->evaluations;
    int lastSpin = m->totalSpin;
    int tail = -1;
    bool inSeries = false, bigWinOpen = false, wheelTurning = false;
    const auto pays = m->payTable->pays();
    // What the evaluation just paid, worked out from the window it paid on.
    auto account = [&] {
      pendingEvaluation = false;
      l.stakes += stake;
      const auto w = m->window();
      int scatters = 0;
      for (auto& reel : w)
        for (int32_t s : reel) scatters += s == m->scatterIndex;
      if (scatters == 2) l.scatters += 2 * totalBet;
      for (size_t k = 0; k < static_cast<size_t>(lanes); ++k) {
        game::LineCells cells{};
        for (size_t c = 0; c < 5; ++c)
          cells[c] = w[c][static_cast<size_t>(game::PayData::line[k][c])];
        const auto out = m->keepCheck
                             ? game::evaluateLineExpanding(cells, mystery, m->wildIndex, pays)
                             : game::evaluateLineNormal(cells, m->wildIndex, m->scatterIndex, pays);
        if (out.wins()) l.lines += out.multiplier * bet;
      }
    };
    m->ToggleAuto();  // spins at once
    for (int f = 0; f < 60 * 60 * 30; ++f) {
      if (f > 0) frame();
      // Evaluated in this frame: the window is the one that was paid.
      const bool evaluated = m->evaluations != lastEvaluation;
      lastEvaluation = m->evaluations;
      if (evaluated && pendingEvaluation) account();
      if (m->totalSpin != lastSpin) {  // a spin started in this frame
        EXPECT_EQ(m->totalSpin - lastSpin, 1);
        EXPECT_FALSE(pendingEvaluation) << "a spin started before the last one was evaluated";
        lastSpin = m->totalSpin;
        ++l.spins;
        const bool free = m->totalFreeSpins > 0;
        l.freeSpins += free;
        stake = free ? 0 : m->totalBet;
        bet = m->bet;
        totalBet = m->totalBet;
        lanes = m->lanes;
        mystery = m->indexRandom;  // the evaluation of a series' last spin forgets it
        pendingEvaluation = true;
      }
      if (m->totalFreeSpins > 0 && !inSeries) ++l.series;
      inSeries = m->totalFreeSpins > 0;
      if (m->bigWinValue > 0 && !bigWinOpen) ++l.bigWins;
      bigWinOpen = m->bigWinValue > 0;
      ui.clickByName(scene(), "WheelSpinButton");
      // A player who runs low takes the free top-up and plays on.
      if (ui.clickByName(scene(), "OfferClaimButton")) l.offers += 1000000;
      // After the last evaluation nothing may restart (the double-up flag holds play back);
      // its presentation and any wheel still get their time.
      if (evaluated && l.spins == spins) {
        m->inRisk = true;
        tail = 60 * 15;
      }
      if (tail >= 0 && --tail < 0) break;
      // The prize is the sector the pointer shows when the wheel comes to rest.
      if (auto* wheel = game::WheelController::Instance) {
        const auto s = wheel->dumpState();
        if (!wheelTurning && s["turning"].get<bool>()) ++l.wheelTurns;
        if (wheelTurning && !s["turning"].get<bool>())
          l.wheel += s["sectors"][s["underPointer"].get<size_t>()]["reward"].get<double>();
        wheelTurning = s["turning"].get<bool>();
      }
    }
    const double expected = start - l.stakes + l.lines + l.scatters + l.wheel + l.offers;
    EXPECT_DOUBLE_EQ(m->money, expected) << machine;
    return l;
  }
};

TEST_P(AutoPlay, EveryCoinOfAHundredSpinsIsAccountedFor) {
  engine->random().seed(std::hash<std::string>{}(GetParam()));
  const Ledger l = play(GetParam(), 100);
  EXPECT_EQ(l.spins, 100);
  EXPECT_GT(l.lines, 0);
  EXPECT_GT(l.series, 0);
  EXPECT_GT(l.bigWins, 0);
  EXPECT_GT(l.wheelTurns, 0);
  std::printf("%s: spins %d free %d series %d wheel %d (%.0f) bigwins %d lines %.0f scatters %.0f\n",
              GetParam(), l.spins, l.freeSpins, l.series, l.wheelTurns, l.wheel, l.bigWins, l.lines, l.scatters);
}

INSTANTIATE_TEST_SUITE_P(Machines, AutoPlay, ::testing::Values("Game", "Game2", "Game3"));

}  // namespace
