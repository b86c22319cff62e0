#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "features/bonus_controller.h"
#include "features/wheel_controller.h"
#include "platform/ui/ui_system.h"
#include "support/coin_ledger.h"
#include "support/slot_fixture.h"

namespace {

// A fresh player's first hundred spins in auto play, watched frame by frame. Every coin
// must be accounted for: the end balance is the start minus the stakes charged plus what
// the lines, the scatters, the wheel and the chests paid, each worked out here from what was
// shown.
class AutoPlay : public testing_support::SlotFixture,
                 public ::testing::WithParamInterface<const char*> {
 public:
  void SetUp() override {}

  testing_support::CoinLedger play(const std::string& machine, int spins) {
    open(machine);
    platform::ui::UiSystem ui;
    testing_support::CoinLedger l;
    l.begin(*m);
    int tail = -1;
    m->ToggleAuto();  // spins at once
    for (int f = 0; f < 60 * 60 * 30; ++f) {
      if (f > 0) frame();
      const int evaluationsBefore = l.evaluations;
      EXPECT_EQ(l.observe(*m, game::WheelController::Instance, game::BonusController::Instance), "")
          << machine << " frame " << f;
      const bool evaluated = l.evaluations != evaluationsBefore;
      ui.clickByName(scene(), "WheelSpinButton");
      // One chest a look, from the left, until the chest game ends.
      for (const char* chest : {"Chest0", "Chest1", "Chest2", "Chest3", "Chest4"})
        if (ui.clickByName(scene(), chest)) break;
      // A player who runs low takes the free top-up and plays on. The button stays live while
      // the panel fades out, but only the answer to an open offer pays.
      const bool offered = m->offerOpen;
      if (ui.clickByName(scene(), "OfferClaimButton") && offered) l.offerClaimed(1000000);
      // After the last evaluation nothing may restart (the double-up flag holds play back);
      // its presentation and any wheel still get their time.
      if (evaluated && l.spins == spins) {
        m->inRisk = true;
        tail = 60 * 15;
      }
      if (tail >= 0 && --tail < 0) break;
    }
    EXPECT_DOUBLE_EQ(m->money, l.expected()) << machine;
    return l;
  }
};

TEST_P(AutoPlay, EveryCoinOfAHundredSpinsIsAccountedFor) {
  engine->random().seed(std::hash<std::string>{}(GetParam()));
  const testing_support::CoinLedger l = play(GetParam(), 100);
  EXPECT_EQ(l.spins, 100);
  EXPECT_GT(l.lines, 0);
  EXPECT_GT(l.series, 0);
  EXPECT_GT(l.bigWins, 0);
  // Ocean Riches' bonus symbols open the chests, the other machines' the wheel.
  if (std::string(GetParam()) == "Game3") {
    EXPECT_GT(l.chestPrizes, 0);
  } else {
    EXPECT_GT(l.wheelTurns, 0);
  }
  std::printf("%s: spins %d free %d series %d wheel %d (%.0f) chests %d (%.0f) bigwins %d lines %.0f scatters %.0f\n",
              GetParam(), l.spins, l.freeSpins, l.series, l.wheelTurns, l.wheel, l.chestPrizes, l.chests, l.bigWins,
              l.lines, l.scatters);
}

INSTANTIATE_TEST_SUITE_P(Machines, AutoPlay, ::testing::Values("Game", "Game2", "Game3", "Game4"));

}  // namespace
