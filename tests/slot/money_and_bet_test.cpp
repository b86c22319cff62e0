/*
 * Drives the slot machine's balance, line and bet controls through the shared fixture and compares
 * its fields with the labels on screen and the stored settings. Tests often write money, betIndex
 * or lanes directly to set up a state, then call SetBet or SetLine so that the values derived from
 * them follow. SetMoney is used where its own effects are tested: saving, the count-up and the
 * special offer. Time moves when a test calls advance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/storage/settings_store.h"
#include "platform/scene/trigger_log.h"
#include "support/slot_fixture.h"

namespace {

using SlotMoney = testing_support::SlotFixture;

TEST_F(SlotMoney, AFreshStartShowsTheStartingBalanceNineLinesAndTheFirstBet) {
  EXPECT_EQ(m->money, 6000000);
  EXPECT_EQ(m->lanes, 9);
  EXPECT_EQ(m->betIndex, 0);
  EXPECT_EQ(label("MoneyLabel"), "6,000,000");
  EXPECT_EQ(label("LineLabel"), "9");
  EXPECT_EQ(label("LineBetLabel"), "50,000");
  // Nine lines at 50,000 each.
  EXPECT_EQ(label("BetLabel"), "450,000");
  EXPECT_EQ(label("WinLabel"), "0");
  // The balance is stored as plain digits, without the separators the label shows.
  EXPECT_EQ(settings->getString("mm"), "6000000");
}

TEST_F(SlotMoney, LinesWrapUpAtNineAndDownBelowThree) {
  struct Case {
    int from;
    bool up;
    int to;
  };
  // Going down from 2 wraps to 9, so one line is reached by going up from 9 and not by going down.
  for (Case c : std::vector<Case>{{9, true, 1}, {1, true, 2}, {5, true, 6}, {3, false, 2},
                                  {2, false, 9}, {1, false, 9}, {9, false, 8}}) {
    m->lanes = c.from;
    c.up ? m->PlusLine() : m->MinusLine();
    EXPECT_EQ(m->lanes, c.to) << c.from << (c.up ? " up" : " down");
    // The total must follow the new line count at once: at 50,000 a line, going from 5 to 6 lines
    // gives 300,000.
    EXPECT_EQ(m->totalBet, m->bet * c.to);
    EXPECT_EQ(label("LineLabel"), std::to_string(c.to));
  }
}

TEST_F(SlotMoney, BetStepsWrapAndAShortBalanceSendsPlusBackToTheFirstStep) {
  struct Case {
    int from;
    bool up;
    double money;
    int to;
  };
  // The steps run from 0 to 10 and wrap at both ends. PlusBet compares the balance with the stake
  // before the step, so 4,500,000 is enough to leave step 3 even though the next stake is higher.
  for (Case c : std::vector<Case>{{10, true, 1e12, 0},
                                  {0, false, 1e12, 10},
                                  {3, true, 1000000, 0},  // 4,500,000 > balance: back to 0
                                  {3, true, 4500000, 4},  // affordable before the step
                                  {0, true, 0, 0}}) {
    m->money = c.money;
    m->betIndex = c.from;
    // Brings the line bet and the total in line with the betIndex just written, since PlusBet
    // judges the balance by them.
    m->SetBet();
    c.up ? m->PlusBet() : m->MinusBet();
    EXPECT_EQ(m->betIndex, c.to) << c.from << " with " << c.money;
  }
  m->money = 1e12;
  m->betIndex = 3;
  m->SetBet();
  EXPECT_EQ(label("LineBetLabel"), "500,000");
  EXPECT_EQ(label("BetLabel"), "4,500,000");
}

TEST_F(SlotMoney, TheStakeFitsAShortBalance) {
  struct Case {
    double money;
    int betIndex, lanes;
    int expectBet, expectLanes;
  };
  // The bet is lowered first and the lines are cut when even step 0 is too dear: 300,000 / 50,000
  // gives 6 lines, and 100,000 / 50,000 gives 2.
  for (Case c : std::vector<Case>{
           {1000000, 3, 9, 1, 9},  // AutoBet: 100,000 x 9 fits
           {300000, 3, 9, 0, 6},   // step 0 is too much for 9 lines: 6 lines of 50,000
           {30000, 5, 9, 0, 0},    // nothing fits: no lines, the spin is refused
           {100000, 0, 9, 0, 2},
           {450000, 0, 9, 0, 9},   // exactly the stake: spins
       }) {
    m->money = c.money;
    m->betIndex = c.betIndex;
    m->lanes = c.lanes;
    m->SetLine();
    // The machine is shared by the cases and its spin count keeps growing, so the check is on the
    // difference.
    const int before = m->totalSpin;
    scriptSpin(0.5f, symbol("cherry"));  // no feature may hold the machine for the next case
    m->Spin();
    EXPECT_EQ(m->betIndex, c.expectBet) << c.money;
    EXPECT_EQ(m->lanes, c.expectLanes) << c.money;
    // A refused spin must not be counted.
    EXPECT_EQ(m->totalSpin, before + (c.expectLanes > 0 ? 1 : 0)) << c.money;
    // The fitting shows even when the spin is then refused.
    EXPECT_EQ(label("LineLabel"), std::to_string(c.expectLanes));
    if (c.expectLanes == 0) {
      EXPECT_EQ(label("BetLabel"), "0");
    }
    advance(4);
    // A balance spent to nothing opens the offer, which holds the machine until answered.
    if (m->offerOpen) m->CloseOffer();
    // Set by hand so that the next case can spin whatever this one left behind.
    m->isInput = true;
  }
}

TEST_F(SlotMoney, ALowBalanceOpensTheSpecialOfferEveryTime) {
  // Discards what was logged during start-up, so the first count begins at zero.
  engine->triggers().take();
  // Counts the offer's openings since the previous call, because take empties the log as it reads
  // it.
  auto offers = [&] {
    int n = 0;
    for (auto& t : engine->triggers().take())
      if (t.nodePath == "Canvas/SpecialOffer" && t.trigger == "Open") ++n;
    return n;
  };
  // One coin above the limit; 50,000 itself, the price of one line at the first step, already
  // opens the offer.
  m->SetMoney(50001);
  EXPECT_EQ(offers(), 0);
  m->SetMoney(50000);
  m->SetMoney(20000);
  EXPECT_EQ(offers(), 2);
  // With this setting at 1 the offer stays shut, even at a balance of 100.
  settings->setInt("soffer", 1);
  m->SetMoney(100);
  EXPECT_EQ(offers(), 0);
}

TEST_F(SlotMoney, ARiseCountsUpAfterASecondAndAFallShowsAtOnce) {
  m->SetMoney(7000000);
  // The new balance is saved at once, while the label is still waiting to count up.
  EXPECT_EQ(settings->getString("mm"), "7000000");
  advance(1.0);
  EXPECT_EQ(label("MoneyLabel"), "6,000,000");
  advance(1.5);
  // The label is checked for lying between the two values, not for an exact number, so the pace of
  // the count-up can change.
  const std::string mid = label("MoneyLabel");
  EXPECT_NE(mid, "6,000,000");
  EXPECT_NE(mid, "7,000,000");
  // A fall while the count-up runs ends on the true balance, not on the old target.
  m->SetMoney(6500000);
  EXPECT_EQ(label("MoneyLabel"), "6,500,000");
  // Long enough for a count-up still running to reach 7,000,000 and overwrite the label.
  advance(3);
  EXPECT_EQ(label("MoneyLabel"), "6,500,000");
  m->SetMoney(6600000);
  advance(4.1);
  EXPECT_EQ(label("MoneyLabel"), "6,600,000");
}

TEST_F(SlotMoney, ControlsDoNothingDuringFreeSpins) {
  // Writing the counter is enough to put the machine in a free-spin series; no spin has to be
  // played.
  m->totalFreeSpins = 3;
  m->PlusLine();
  m->MinusLine();
  m->PlusBet();
  m->MinusBet();
  EXPECT_EQ(m->lanes, 9);
  EXPECT_EQ(m->betIndex, 0);
}

}  // namespace
