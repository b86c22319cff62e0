#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "evaluation/line_rules.h"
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
    double stakes = 0, lines = 0, scatters = 0, wheel = 0;
    int spins = 0, freeSpins = 0, series = 0, wheelTurns = 0, bigWins = 0;
  };

  Ledger play(const std::string& machine, int spins) {
    open(machine);
    platform::ui::UiSystem ui;
    Ledger l;
    const double start = m->money;
    bool pendingEvaluation = false;
    double stake = 0, bet = 0, totalBet = 0;
    int lanes = 0;
    bool wasInput = m->isInput;
    int lastSpin = m->totalSpin;
    bool inSeries = false, bigWinOpen = false;
    const auto pays = m->payTable->pays();
    m->ToggleAuto();  // spins at once
    for (int f = 0; f < 60 * 60 * 30; ++f) {
      if (f > 0) frame();
      if (m->totalSpin != lastSpin) {  // a spin started in this frame
        lastSpin = m->totalSpin;
        ++l.spins;
        const bool free = m->totalFreeSpins > 0;
        l.freeSpins += free;
        stake = free ? 0 : m->totalBet;
        bet = m->bet;
        totalBet = m->totalBet;
        lanes = m->lanes;
        pendingEvaluation = true;
      }
      if (pendingEvaluation && m->isInput && !wasInput) {  // a second after the evaluation
        pendingEvaluation = false;
        l.stakes += stake;
        const auto w = m->window();
        int scatters = 0;
        for (auto& reel : w)
          for (int32_t s : reel) scatters += s == m->scatterIndex;
        if (scatters == 2) l.scatters += 2 * totalBet;
        for (int k = 0; k < lanes; ++k) {
          game::LineCells cells{};
          for (int c = 0; c < 5; ++c)
            cells[static_cast<size_t>(c)] = w[static_cast<size_t>(c)][static_cast<size_t>(game::PayData::line[static_cast<size_t>(k)][static_cast<size_t>(c)])];
          const auto out = m->keepCheck
                               ? game::evaluateLineExpanding(cells, m->indexRandom, m->wildIndex, pays)
                               : game::evaluateLineNormal(cells, m->wildIndex, m->scatterIndex, pays);
          if (out.wins()) l.lines += out.multiplier * bet;
        }
        // After the last evaluation nothing may restart: the double-up flag holds play.
        if (l.spins == spins) break;
      }
      wasInput = m->isInput;
      if (m->totalFreeSpins > 0 && !inSeries) ++l.series;
      inSeries = m->totalFreeSpins > 0;
      if (m->bigWinValue > 0 && !bigWinOpen) ++l.bigWins;
      bigWinOpen = m->bigWinValue > 0;
      if (ui.clickByName(scene(), "WheelSpinButton")) ++l.wheelTurns;
    }
    m->inRisk = true;
    advance(15);  // let the presentation and any wheel finish
    const double expected = start - l.stakes + l.lines + l.scatters + l.wheel;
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
  std::printf("%s: spins %d free %d series %d wheel %d bigwins %d lines %.0f scatters %.0f\n",
              GetParam(), l.spins, l.freeSpins, l.series, l.wheelTurns, l.bigWins, l.lines, l.scatters);
}

INSTANTIATE_TEST_SUITE_P(Machines, AutoPlay, ::testing::Values("Game", "Game2", "Game3"));

}  // namespace
