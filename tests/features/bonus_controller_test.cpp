#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "features/bonus_controller.h"
#include "features/chest_rules.h"
#include "platform/scene/animator.h"
#include "platform/ui/number_text.h"
#include "platform/random.h"
#include "platform/storage/settings_store.h"
#include "platform/scene/trigger_log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_system.h"
#include "shell/coin_fly.h"
#include "support/slot_fixture.h"

namespace {

using game::BonusController;

constexpr double kFrame = 1.0 / 60 + 1e-9;
constexpr const char* kPanel = "Canvas/ChestPanel";

// Ocean Riches, whose three bonus symbols open the chest game, with its panel at hand.
class ChestGame : public testing_support::SlotFixture {
 public:
  BonusController* c = nullptr;
  platform::ui::UiSystem ui;
  std::vector<bool> moveOuts;  // what the wild character show was asked, in order

  void SetUp() override { openOceanRiches(); }

  void openOceanRiches() {
    open("Game3");
    c = BonusController::Instance;
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->wirzadMoveOut) << "the scene's wild character show flies out at the end";
    c->wirzadMoveOut = [this](bool out) { moveOuts.push_back(out); };
  }

  platform::Animator& panel() const { return *c->node().get<platform::Animator>(); }
  platform::Animator& mainGame() const { return *m->mainGame->get<platform::Animator>(); }
  platform::Node& chest(int i) { return *scene().root().findDescendant("Chest" + std::to_string(i)); }
  bool closed(int i) { return chest(i).child(0)->activeSelf() && !chest(i).child(1)->activeSelf(); }

  // Leaves the first `n` chests on the panel.
  void keepChests(int n) {
    platform::Node& row = *c->itemBonus->parent();
    for (size_t i = static_cast<size_t>(n); i < row.childCount(); ++i) row.child(i)->destroy();
    frame();
  }
  // Opens the panel as the bonus symbols do: the machine hidden, a new game shown.
  void show() {
    mainGame().setTrigger("Hide");
    m->openBonus(c->node());
    frame();
  }
  // A tap on chest `i` whose first draw is `r`; a prize tap then draws `prize`.
  bool tap(int i, double r, double prize = 0) {
    engine->random().script(r < c->rules.emptyChance ? std::vector<double>{r} : std::vector<double>{r, prize});
    return ui.clickByName(scene(), "Chest" + std::to_string(i));
  }
  // Frames until `done` holds (at most `limit` seconds); the seconds it took.
  double runUntil(const std::function<bool()>& done, double limit = 20) {
    const double start = engine->time().now;
    for (uint64_t f = platform::VirtualClock::framesFor(limit); f > 0 && !done(); --f) frame();
    return engine->time().now - start;
  }
  bool hiddenSince(size_t mark) {
    const auto& all = services().triggers.entries();
    for (size_t i = mark; i < all.size(); ++i)
      if (all[i].nodePath == kPanel && all[i].trigger == "Hide") return true;
    return false;
  }
};

struct Tap {
  int chest;
  double r;
  double prize;
  double paidSoFar;   // the balance's rise since the panel opened, right after this tap
  const char* sound;  // what the tap sounds, "" for nothing
};

struct EdgeCase {
  const char* what;
  int chests;
  std::vector<Tap> taps;
  double winAtOnce;  // the win shown right after the last tap
  double winAtEnd;   // the win shown as the panel closes, three seconds later
};

// Each game pays its prizes the moment they show, ends on the first empty chest or the last
// full one, and closes three seconds after that through the machine.
TEST_F(ChestGame, TheEdgesOfAGame) {
  constexpr double kOld = 777;  // the win shown before the game
  const std::vector<EdgeCase> cases{
      {"one chest with a prize", 1, {{0, 0.5, 120000.7, 120000, "chest_treasure"}}, 120000, 120000},
      {"one empty chest", 1, {{0, 0.1, 0, 0, "chest_empty"}}, kOld, 0},
      {"three chests, the first tap empty", 3, {{1, 0.0, 0, 0, "chest_empty"}}, kOld, 0},
      {"three prizes in a row",
       3,
       {{0, 0.25, 50000, 50000, "chest_treasure"},
        {2, 0.9, 450000, 500000, "chest_treasure"},
        {1, 1.0, 99999.9, 599999, "chest_treasure"}},
       599999,
       599999},
      {"a tap after an empty chest",
       5,
       {{3, 0.7, 200000, 200000, "chest_treasure"},
        {0, 0.2499, 0, 200000, "chest_empty"},
        {4, 0.9, 300000, 200000, ""}},
       kOld,
       200000},
  };
  for (const EdgeCase& e : cases) {
    SCOPED_TRACE(e.what);
    openOceanRiches();
    keepChests(e.chests);
    m->SetWin(kOld, 0);
    show();
    ASSERT_EQ(panel().currentState(), "Shown");
    EXPECT_EQ(c->count, e.chests);
    const double start = m->money;
    services().sound.takePlayed();
    for (const Tap& t : e.taps) {
      const bool wasClosed = closed(t.chest);
      ASSERT_TRUE(tap(t.chest, t.r, t.prize));
      EXPECT_EQ(m->money, start + t.paidSoFar) << "tap on chest " << t.chest;
      EXPECT_EQ(settings->getString("mm"), platform::formatStoredBalance(m->money));
      const auto played = services().sound.takePlayed();
      if (*t.sound) {
        EXPECT_EQ(played, std::vector<std::string>{t.sound});
        EXPECT_FALSE(closed(t.chest));
        EXPECT_FALSE(chest(t.chest).get<platform::ui::Button>()->interactable());
      } else {
        // The game is over: the tap shows, sounds and pays nothing, and draws nothing, so
        // what later draws meet does not depend on how often the player tapped.
        EXPECT_TRUE(played.empty());
        EXPECT_EQ(closed(t.chest), wasClosed);
        EXPECT_EQ(engine->random().scriptedLeft(), t.r < c->rules.emptyChance ? 1u : 2u);
        engine->random().script({});
      }
    }
    EXPECT_EQ(m->lastWin, e.winAtOnce);
    EXPECT_EQ(label("ChestTotalLabel"), platform::formatGrouped(e.taps.back().paidSoFar));
    const size_t mark = services().triggers.entries().size();
    const double closing = runUntil([&] { return hiddenSince(mark); });
    EXPECT_NEAR(closing, 3, kFrame);
    EXPECT_EQ(m->lastWin, e.winAtEnd);
    EXPECT_EQ(label("WinLabel"), platform::formatGrouped(e.winAtEnd));
    EXPECT_EQ(mainGame().currentState(), "Shown");
    EXPECT_EQ(moveOuts, std::vector<bool>{true});  // the wild characters fly out once
    EXPECT_EQ(m->money, start + e.taps.back().paidSoFar);
    moveOuts.clear();
  }
}

// Showing the panel again while an end is pending starts a game of its own: the old end can
// neither close it nor show the old game's win.
TEST_F(ChestGame, AReshownPanelDropsTheEndOfTheLastGame) {
  struct Case {
    const char* what;
    int chests;
    std::vector<Tap> taps;
  };
  const std::vector<Case> cases{
      {"ended by an empty chest", 5, {{0, 0.5, 100000, 0, ""}, {1, 0.1, 0, 0, ""}}},
      {"ended by the last prize", 1, {{0, 0.5, 100000, 0, ""}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    openOceanRiches();
    keepChests(k.chests);
    show();
    for (const Tap& t : k.taps) ASSERT_TRUE(tap(t.chest, t.r, t.prize));
    advance(1.5);
    m->SetWin(5, 0);
    show();
    EXPECT_EQ(c->count, k.chests);
    EXPECT_EQ(c->totalBonus, 0);
    EXPECT_EQ(label("ChestTotalLabel"), "0");
    for (int i = 0; i < k.chests; ++i) EXPECT_TRUE(closed(i)) << i;
    const size_t mark = services().triggers.entries().size();
    advance(2);  // past the old game's end
    EXPECT_FALSE(hiddenSince(mark));
    EXPECT_EQ(panel().currentState(), "Shown");
    EXPECT_EQ(m->lastWin, 5);
    EXPECT_TRUE(moveOuts.empty());

    // The new game plays and ends on its own.
    ASSERT_TRUE(tap(0, 0.6, 70000));
    if (k.chests > 1) {
      ASSERT_TRUE(tap(1, 0.0));
    }
    EXPECT_NEAR(runUntil([&] { return hiddenSince(mark); }), 3, kFrame);
    EXPECT_EQ(m->lastWin, 70000);
    moveOuts.clear();
  }
}

// A chest laid out without its children is no chest of the game; a panel left without any
// still ends, so the machine is not held for good.
TEST_F(ChestGame, AChestWithoutItsChildrenIsSkipped) {
  struct Case {
    const char* what;
    std::vector<std::string> broken;  // paths below the chest row to remove
    int32_t count;
  };
  const std::vector<Case> cases{
      {"no empty marker", {"Chest2/Opened/Empty"}, 4},
      {"no opened state", {"Chest4/Opened"}, 4},
      {"every chest broken",
       {"Chest0/Closed", "Chest1/Opened/Prize", "Chest2/Opened", "Chest3/Closed", "Chest4/Opened/Empty"},
       -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    openOceanRiches();
    for (const std::string& path : k.broken) c->itemBonus->parent()->findPath(path)->destroy();
    frame();
    show();
    EXPECT_EQ(c->count, k.count);
    const double start = m->money;
    const size_t mark = services().triggers.entries().size();
    if (k.count > 0) {
      // A tap on a broken chest does nothing; the others play the whole game.
      engine->random().script({0.9, 80000});
      ui.clickByName(scene(), k.broken[0].substr(0, 6));
      EXPECT_EQ(m->money, start);
      for (int i = 0; i < 5; ++i) {
        if (chest(i).name() == k.broken[0].substr(0, 6)) continue;
        ASSERT_TRUE(tap(i, 0.9, 80000)) << i;
      }
      EXPECT_EQ(c->count, 0);
      EXPECT_EQ(m->money, start + 4 * 80000);
    }
    EXPECT_NEAR(runUntil([&] { return hiddenSince(mark); }), 3, kFrame);
    EXPECT_EQ(mainGame().currentState(), "Shown");
    moveOuts.clear();
  }
}

// The chest game holds the machine from the evaluation that won it until it closes; then
// automatic play goes on, in auto play as in a free-spin series.
TEST_F(ChestGame, PlayWaitsForTheChestsAndResumesAfter) {
  struct Case {
    const char* what;
    bool isAuto;
    int32_t freeSpins;
  };
  for (const Case k : {Case{"auto play", true, 0}, Case{"free spins", false, 3}}) {
    SCOPED_TRACE(k.what);
    openOceanRiches();
    const int32_t A = symbol("shell"), B = symbol("starfish"), C = symbol("fish"), D = symbol("seahorse"),
                  E = symbol("crab"), F = symbol("turtle"), X = symbol("bonus");
    // No line wins; the bonus symbols sit where no line needs them.
    setWindow({{{B, A, C}, {C, D, B}, {D, A, D}, {X, E, X}, {F, F, X}}});
    m->isAuto = k.isAuto;
    m->totalFreeSpins = k.freeSpins;
    const int spins = m->totalSpin;
    m->FindMatch(0, 2);
    EXPECT_TRUE(m->featureOpen);
    EXPECT_NEAR(runUntil([&] { return panel().currentState() == "Shown"; }), 3, kFrame);
    EXPECT_EQ(mainGame().currentState(), "Hidden");
    EXPECT_FALSE(ui.clickByName(scene(), "SpinButton"));
    advance(10);
    EXPECT_EQ(m->totalSpin, spins);  // nothing spins under the chests
    EXPECT_NE(m->SpinRefusal(), nullptr);
    m->Spin();
    EXPECT_EQ(m->totalSpin, spins);

    ASSERT_TRUE(tap(2, 0.1));
    advance(3);
    EXPECT_FALSE(m->featureOpen);
    EXPECT_EQ(mainGame().currentState(), "Shown");
    EXPECT_EQ(m->totalSpin, spins);
    EXPECT_NEAR(runUntil([&] { return m->totalSpin != spins; }), 1, kFrame);
    advance(8);
  }
}

// A prize flies to the chest game's total as coins; the machine's stream to its hidden
// balance stays still.
TEST_F(ChestGame, PrizeCoinsFlyToTheTotalNotToTheHiddenBalance) {
  show();
  platform::Node& chestCoins = *scene().root().findPath("Canvas/ChestPanel/ChestCoins");
  platform::Node& machineCoins = *scene().root().findPath("Canvas/CoinFly");
  ASSERT_TRUE(tap(1, 0.5, 90000));
  EXPECT_GT(chestCoins.childCount(), 1u);  // its end marker and coins
  EXPECT_EQ(machineCoins.childCount(), 2u);  // only its two markers
  advance(0.5);
  EXPECT_GT(chestCoins.childCount(), 1u);
  EXPECT_EQ(machineCoins.childCount(), 2u);
  advance(3);
  EXPECT_EQ(chestCoins.childCount(), 1u);
}

// A fresh player's spin whose every cell rolls in as the bonus symbol (the permission draw
// 0.6 lets it win and show bonus symbols), played through as a player would: the chests
// open, all five are tapped, every prize is paid and the machine is back.
TEST_F(ChestGame, AWholeGameFromARealSpin) {
  std::vector<double> draws{0.6};
  draws.insert(draws.end(), 5000, m->bonusIndex);
  engine->random().script(draws);
  const double start = m->money;
  ASSERT_TRUE(ui.clickByName(scene(), "SpinButton"));
  runUntil([&] { return m->evaluations == 1; });
  engine->random().script({});
  EXPECT_TRUE(m->featureOpen);
  EXPECT_EQ(m->money, start - m->totalBet);
  for (const auto& reel : m->window())
    for (int32_t s : reel) EXPECT_EQ(s, m->bonusIndex);
  EXPECT_NEAR(runUntil([&] { return panel().currentState() == "Shown"; }), 3, kFrame);
  EXPECT_FALSE(ui.clickByName(scene(), "SpinButton"));

  const std::vector<double> prizes{50000, 450000, 123456, 99999, 300000};
  double paid = 0;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(tap(i, 0.3 + 0.1 * i, prizes[static_cast<size_t>(i)])) << i;
    paid += prizes[static_cast<size_t>(i)];
    EXPECT_EQ(chest(i).findPath("Opened/Prize")->get<platform::ui::Label>()->text(),
              platform::formatGrouped(prizes[static_cast<size_t>(i)]));
    EXPECT_EQ(m->money, start - m->totalBet + paid);
    advance(0.5);
  }
  EXPECT_EQ(m->lastWin, paid);  // the last prize shows the whole win at once
  const platform::Json state = c->dumpState();
  EXPECT_EQ(state["opened"], 5);
  EXPECT_EQ(state["prizes"], platform::Json(std::vector<int32_t>{50000, 450000, 123456, 99999, 300000}));
  EXPECT_EQ(state["ending"], true);
  EXPECT_FALSE(ui.clickByName(scene(), "Chest0"));  // every chest is open

  EXPECT_NEAR(runUntil([&] { return mainGame().currentState() == "Shown"; }), 2.5, kFrame);
  EXPECT_FALSE(m->featureOpen);
  EXPECT_EQ(label("WinLabel"), platform::formatGrouped(paid));
  EXPECT_EQ(settings->getString("mm"), platform::formatStoredBalance(start - m->totalBet + paid));
  advance(1);
  EXPECT_TRUE(ui.clickByName(scene(), "SpinButton"));
}

// A prize lies between the line bet and the total bet, both reachable; a draw below the
// empty chance finds the chest empty.
TEST(ChestPrize, LiesBetweenTheLineBetAndTheTotalBet) {
  const game::ChestRules rules;
  platform::Random random(11);
  struct Case {
    int32_t lanes;
    double lineBet;
  };
  for (const Case k : {Case{1, 50000}, Case{9, 50000}, Case{5, 100000000}}) {
    int32_t low = INT32_MAX, high = 0, empty = 0;
    for (int i = 0; i < 20000; ++i) {
      const int32_t prize = game::drawChestPrize(rules, random, k.lineBet, k.lanes);
      if (prize == 0) {
        ++empty;
        continue;
      }
      low = std::min(low, prize);
      high = std::max(high, prize);
    }
    const double totalBet = k.lineBet * k.lanes;
    EXPECT_GE(low, k.lineBet) << k.lanes;
    EXPECT_LE(high, totalBet) << k.lanes;
    // Both ends are met, near enough.
    EXPECT_LE(low - k.lineBet, 0.01 * totalBet) << k.lanes;
    EXPECT_LE(totalBet - high, 0.01 * totalBet) << k.lanes;
    EXPECT_NEAR(empty / 20000.0, 0.25, 0.015) << k.lanes;
  }
  random.script({0.2499, 0.25, 3.9e9});
  EXPECT_EQ(game::drawChestPrize(rules, random, 50000, 9), 0);
  EXPECT_EQ(game::drawChestPrize(rules, random, 50000, 9), INT32_MAX);  // held at the largest
}

}  // namespace
