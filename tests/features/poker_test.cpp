#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "features/poker_controller.h"
#include "features/features_support.h"
#include "platform/ui/number_text.h"
#include "platform/random.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/settings_store.h"
#include "platform/media/sound.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace {

using game::PokerController;
using game::PokerType;
using features_test::kFrame;

constexpr const char* kPanel = "Canvas/RiskPanel";
const std::vector<std::string> kGuessButtons{"RiskRedButton",    "RiskBlackButton", "RiskDiamondsButton",
                                             "RiskHeartsButton", "RiskSpadeButton", "RiskClubsButton"};

// The card table of "Game" with a spin's win on display.
class CardTable : public features_test::FeatureFixture {
 public:
  PokerController* c = nullptr;
  platform::ui::UiSystem ui;

  void SetUp() override {
    FeatureFixture::SetUp();
    c = PokerController::Instance;
    ASSERT_NE(c, nullptr);
  }

  // A spin has paid `win`: it is in the balance and on display. The count-up and its coins
  // (which draw random numbers) are left to finish.
  void spinPaid(double win) {
    m->SetMoney(m->money + win);
    m->SetWin(win, 0);
    advance(4.5);
  }
  void openTable() {
    m->OpenRisk();
    frame();
  }
  // The scene loaded afresh, as a player finds it.
  void reload() {
    open("Game");
    c = PokerController::Instance;
    engine->triggers().take();
  }
  // The first card of suit `s` in the deck.
  int cardOf(PokerType s) const {
    for (size_t i = 0; i < c->pokers.size(); ++i)
      if (c->pokers[i].pokerType == s) return static_cast<int>(i);
    ADD_FAILURE() << "no card of suit " << game::pokerTypeName(s);
    return 0;
  }
  // A guess on a card of suit `s`, from the press to its judgment.
  void deal(const std::string& guess, PokerType s) {
    engine->random().script({static_cast<double>(cardOf(s))});
    ASSERT_TRUE(c->allowBet);
    c->BetPoker(guess);
    advance(2.0);
  }
  bool interactable(const std::string& name) {
    platform::Node* n = scene().root().findDescendant(name);
    auto* b = n ? n->get<platform::ui::Button>() : nullptr;
    return b && b->interactable();
  }
  platform::Node& dealt() { return node(std::string(kPanel) + "/RiskDealt"); }
};

TEST_F(CardTable, TheDeckHoldsFiftyTwoCardsThirteenOfEachSuitAndItsBack) {
  ASSERT_EQ(c->pokers.size(), 52u);
  ASSERT_NE(c->faceDown, nullptr);
  EXPECT_EQ(c->faceDown->name, "FaceDown");
  for (PokerType s : {PokerType::Diamonds, PokerType::Hearts, PokerType::Spade, PokerType::Clubs}) {
    const auto n = std::count_if(c->pokers.begin(), c->pokers.end(), [s](const game::Poker& p) { return p.pokerType == s; });
    EXPECT_EQ(n, 13) << game::pokerTypeName(s);
  }
  // A name gives the last suit word found in the fixed order, case counts, none is Diamonds.
  struct Case {
    const char* name;
    PokerType suit;
  };
  for (const Case& k : {Case{"Hearts_A", PokerType::Hearts}, Case{"Spade_10", PokerType::Spade},
                        Case{"Clubs_K", PokerType::Clubs}, Case{"joker", PokerType::Diamonds},
                        Case{"hearts_2", PokerType::Diamonds}, Case{"Clubs_or_Hearts", PokerType::Clubs}})
    EXPECT_EQ(game::suitOfName(k.name), k.suit) << k.name;
}

struct MoneyCase {
  const char* what;
  double win;
  std::vector<std::pair<std::string, PokerType>> deals;
  bool collect;    // press COLLECT after the deals
  double change;   // of the balance, from before the table opened
  double shown;    // the win on display afterwards
};

// For a spin win W already in the balance: k right guesses then a collect add W times their
// multipliers; a wrong guess at any point takes W back and shows 0; a collect before any guess
// adds nothing and shows 0; the sixth right guess collects by itself.
TEST_F(CardTable, TheMoneyOfRightGuessesWrongGuessesAndCollects) {
  const std::vector<MoneyCase> cases{
      {"one right colour guess, collected", 1000, {{"red", PokerType::Hearts}}, true, 2000, 2000},
      {"a right colour and a right suit guess, collected",
       1000, {{"black", PokerType::Spade}, {"hearts", PokerType::Hearts}}, true, 8000, 8000},
      {"a wrong first guess", 1000, {{"red", PokerType::Clubs}}, false, -1000, 0},
      {"two right suit guesses, then a wrong colour",
       1000, {{"diamonds", PokerType::Diamonds}, {"clubs", PokerType::Clubs}, {"red", PokerType::Spade}}, false, -1000, 0},
      {"a collect before any guess", 1000, {}, true, 0, 0},
      {"six right colour guesses", 1000, std::vector<std::pair<std::string, PokerType>>(6, {"red", PokerType::Diamonds}),
       false, 64000, 64000},
      {"six right suit guesses", 1000, std::vector<std::pair<std::string, PokerType>>(6, {"spade", PokerType::Spade}),
       false, 4096000, 4096000},
      {"a win of 0, a right guess collected", 0, {{"red", PokerType::Hearts}}, true, 0, 0},
      {"a win of 0, lost", 0, {{"black", PokerType::Hearts}}, false, 0, 0},
  };
  for (const MoneyCase& k : cases) {
    SCOPED_TRACE(k.what);
    spinPaid(k.win);
    const double before = m->money;
    openTable();
    ASSERT_TRUE(m->inRisk);
    EXPECT_EQ(state(kPanel), "Shown");
    EXPECT_EQ(label("RiskAmountLabel"), platform::formatGrouped(k.win));
    double stake = k.win;
    for (const auto& [guess, suit] : k.deals) {
      if (!m->inRisk) break;
      deal(guess, suit);
      stake *= game::guessMultiplier(guess, suit);
      if (m->inRisk && stake > 0) {
        EXPECT_EQ(label("RiskAmountLabel"), platform::formatGrouped(stake));
      }
    }
    if (k.collect) {
      ASSERT_TRUE(ui.clickByName(scene(), "RiskCollectButton"));
    }
    frame();
    EXPECT_FALSE(m->inRisk);
    EXPECT_EQ(state(kPanel), "Hidden");
    EXPECT_EQ(state("Canvas/MainGame"), "Shown");
    EXPECT_DOUBLE_EQ(m->money - before, k.change);
    EXPECT_EQ(label("WinLabel"), platform::formatGrouped(k.shown));
    EXPECT_EQ(settings->getString("mm"), platform::formatStoredBalance(m->money));
    EXPECT_EQ(c->lastWin, 0);
    EXPECT_EQ(c->riskTimes, 0);
    advance(4.5);
  }
}

// Out of the deck to the middle, edge-on, face up, into the history row: half a second each.
TEST_F(CardTable, ADealTakesTwoSecondsThroughItsFourSteps) {
  spinPaid(1000);
  openTable();
  const int heart = cardOf(PokerType::Hearts);
  engine->random().script({static_cast<double>(heart)});
  c->BetPoker("red");
  const double pressed = engine->time().now;
  // Frames until `seconds` after the guess; `before` stops one frame short of it.
  auto at = [&](double seconds, bool before = false) {
    while (engine->time().now - pressed < seconds - (before ? kFrame : 1e-6)) frame();
  };
  ASSERT_EQ(dealt().childCount(), 1u);
  platform::Node& card = *dealt().child(0);
  auto& item = *card.get<game::ItemPoker>();
  auto near = [](platform::Vec3 a, platform::Vec3 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
  };
  EXPECT_TRUE(near(card.worldPosition(), dealt().worldPosition()));
  EXPECT_EQ(item.image->picture, c->faceDown);
  EXPECT_FALSE(c->allowBet);

  at(0.5);
  EXPECT_TRUE(near(card.worldPosition(), node(kPanel).worldPosition()));
  EXPECT_FLOAT_EQ(card.localScale().x, 1.2f);
  at(1.0, true);
  EXPECT_NEAR(card.localEuler().y, 90, 0.01);
  EXPECT_NEAR(item.image->node().localScale().x, 0, 0.01);  // seen edge-on
  EXPECT_EQ(item.image->picture, c->faceDown);
  at(1.0);
  EXPECT_EQ(item.image->picture, c->pokers[static_cast<size_t>(heart)].sprite);
  at(1.5, true);
  EXPECT_NEAR(card.localEuler().y, 0, 0.01);
  EXPECT_FLOAT_EQ(item.image->node().localScale().x, 1);
  EXPECT_TRUE(c->cards.empty());
  at(1.5);
  EXPECT_EQ(c->cards, std::vector<platform::Node*>{&card});
  at(2.0, true);
  EXPECT_FALSE(c->allowBet);
  EXPECT_EQ(c->lastWin, 0);
  EXPECT_TRUE(near(card.worldPosition(), c->points[0]->worldPosition()));
  EXPECT_FLOAT_EQ(card.localScale().x, c->endPos->localScale().x);
  at(2.0);
  EXPECT_TRUE(c->allowBet);
  EXPECT_EQ(c->lastWin, 2000);
}

TEST_F(CardTable, AGuessDuringADealIsIgnoredAndNothingCanBePressed) {
  spinPaid(1000);
  openTable();
  for (const std::string& b : kGuessButtons) EXPECT_TRUE(interactable(b)) << b;
  EXPECT_TRUE(interactable("RiskCollectButton"));
  engine->random().script({static_cast<double>(cardOf(PokerType::Hearts))});
  ASSERT_TRUE(ui.clickByName(scene(), "RiskRedButton"));
  const double pressed = engine->time().now;
  for (double at : {0.1, 0.6, 1.2, 1.9}) {
    SCOPED_TRACE(at);
    while (engine->time().now - pressed < at) frame();
    for (const std::string& b : kGuessButtons) EXPECT_FALSE(ui.clickByName(scene(), b)) << b;
    c->BetPoker("black");
    EXPECT_EQ(c->riskTimes, 1);
    EXPECT_EQ(c->typeBet, "red");
    EXPECT_EQ(dealt().childCount(), 1u);
  }
  while (engine->time().now - pressed < 2.0 - 1e-6) frame();
  EXPECT_EQ(c->lastWin, 2000);  // judged as the red it was
  EXPECT_TRUE(interactable("RiskRedButton"));
}

// As it stood, a player who saw a losing face could collect first and keep the spin's win.
TEST_F(CardTable, ACollectDuringADealIsRefusedAndTheDealSettles) {
  struct Case {
    const char* what;
    PokerType suit;
    bool openAfter;
    double change;
  };
  for (const Case& k : {Case{"a losing card", PokerType::Spade, false, -1000}, Case{"a winning card", PokerType::Hearts, true, 0}}) {
    SCOPED_TRACE(k.what);
    spinPaid(1000);
    const double before = m->money;
    openTable();
    engine->random().script({static_cast<double>(cardOf(k.suit))});
    c->BetPoker("red");
    advance(1.5);  // the face is up
    EXPECT_FALSE(interactable("RiskCollectButton"));
    EXPECT_FALSE(ui.clickByName(scene(), "RiskCollectButton"));
    c->Close();
    EXPECT_TRUE(m->inRisk);
    EXPECT_EQ(m->money, before);
    advance(0.5);
    EXPECT_EQ(m->inRisk, k.openAfter);
    EXPECT_DOUBLE_EQ(m->money - before, k.change);
    if (k.openAfter) {
      EXPECT_EQ(label("RiskAmountLabel"), "2,000");
      ASSERT_TRUE(ui.clickByName(scene(), "RiskCollectButton"));
      EXPECT_DOUBLE_EQ(m->money - before, 2000);
    }
    advance(4.5);
  }
}

TEST_F(CardTable, ALongStakeShrinksToFitItsBox) {
  spinPaid(1000);
  openTable();
  auto& amount = *node(std::string(kPanel) + "/RiskStakePanel/RiskAmountLabel").get<platform::ui::Label>();
  const float room = amount.node().get<platform::ui::RectTransform>()->size().x;
  EXPECT_FLOAT_EQ(amount.fontSize, c->amountFontSize);
  spinPaid(987654321000.0);
  frame();
  EXPECT_EQ(amount.text(), "987,654,321,000");
  EXPECT_LT(amount.fontSize, c->amountFontSize);
  EXPECT_LE(services().text.measure(amount.runs(), amount.fontSize).x, room);
}

TEST_F(CardTable, CloseDoesNothingWhenTheTableIsNotOpen) {
  spinPaid(1000);
  const double before = m->money;
  engine->triggers().take();
  c->Close();
  frame();
  EXPECT_EQ(m->money, before);
  EXPECT_EQ(label("WinLabel"), "1,000");
  EXPECT_TRUE(engine->triggers().take().empty());
}

// A guess that is none of the six still deals and counts, so seven of them fill the row
// without the sixth collecting.
TEST_F(CardTable, AfterSevenDealsTheRowHoldsTheFiveNewestCards) {
  spinPaid(1000);
  const double before = m->money;
  openTable();
  const std::vector<PokerType> suits{PokerType::Diamonds, PokerType::Hearts, PokerType::Spade, PokerType::Clubs,
                                     PokerType::Diamonds, PokerType::Hearts, PokerType::Spade};
  std::vector<platform::Node*> made;
  for (PokerType s : suits) {
    deal("none", s);
    made.push_back(c->curP);
  }
  advance(1.0);  // the row's slide and the oldest cards' removal
  EXPECT_EQ(c->riskTimes, 7);
  EXPECT_TRUE(m->inRisk);
  EXPECT_EQ(m->money, before);
  ASSERT_EQ(c->cards.size(), 5u);
  ASSERT_EQ(dealt().childCount(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c->cards[i], made[i + 2]);
    EXPECT_EQ(dealt().child(i), made[i + 2]);
    EXPECT_EQ(c->cards[i]->get<game::ItemPoker>()->pokerType, suits[i + 2]);
    const platform::Vec3 at = c->cards[i]->worldPosition(), slot = c->points[i]->worldPosition();
    EXPECT_NEAR(at.x, slot.x, 0.01);
    EXPECT_NEAR(at.y, slot.y, 0.01);
  }
  EXPECT_EQ(c->dumpState()["history"], (platform::Json{"Spade", "Clubs", "Diamonds", "Hearts", "Spade"}));
}

TEST_F(CardTable, EveryCardCanBeDealtAndAnEmptyDeckRefusesAGuess) {
  spinPaid(1000);
  openTable();
  engine->random().script({51});
  c->BetPoker("none");
  advance(2);
  EXPECT_EQ(c->curP->get<game::ItemPoker>()->image->picture, c->pokers[51].sprite);

  c->pokers.clear();
  c->BetPoker("red");
  frame();
  EXPECT_TRUE(c->allowBet);
  EXPECT_EQ(c->riskTimes, 1);
  EXPECT_EQ(dealt().childCount(), 1u);
  for (const std::string& b : kGuessButtons) EXPECT_FALSE(interactable(b)) << b;
  EXPECT_TRUE(interactable("RiskCollectButton"));
}

TEST_F(CardTable, FewerThanFiveHistoryPlacesTakeTheNewestCardInTheLast) {
  spinPaid(1000);
  openTable();
  c->points.resize(2);
  for (int i = 0; i < 6; ++i) deal("none", PokerType::Clubs);
  advance(1);
  const platform::Vec3 at = c->curP->worldPosition(), last = c->points[1]->worldPosition();
  EXPECT_NEAR(at.x, last.x, 0.01);
  EXPECT_NEAR(at.y, last.y, 0.01);
  EXPECT_EQ(c->cards.size(), 5u);
}

TEST_F(CardTable, TheDealAndEachJudgmentHaveTheirSounds) {
  spinPaid(1000);
  openTable();
  services().sound.takePlayed();
  deal("red", PokerType::Hearts);
  EXPECT_EQ(services().sound.takePlayed(), (std::vector<std::string>{"card_flip", "card_win"}));
  deal("red", PokerType::Clubs);
  const auto played = services().sound.takePlayed();
  ASSERT_GE(played.size(), 2u);
  EXPECT_EQ(played[0], "card_flip");
  EXPECT_EQ(played[1], "card_lose");
}

// Risk is refused whenever a collect or a loss could meet other money in motion.
TEST_F(CardTable, TheRiskButtonIsRefusedWhileAnythingElseHoldsTheMachine) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    double clearsAfter;  // seconds after which the button is on again; 0 when it stays off
  };
  const std::vector<Case> cases{
      {"a spin in flight", [&] { ASSERT_TRUE(ui.clickByName(scene(), "SpinButton")); }, 0},
      {"free spins remain", [&] { evaluate(withScatters(noWin())); }, 0},
      {"the wheel is pending",
       [&] {
         Window w = noWin();
         w[3] = {X, E, X};
         w[4][2] = X;
         evaluate(w);
       },
       0},
      {"the booster badge is on show",
       [&] {
         Window w = noWin();
         w[4][1] = O;
         evaluate(w);
       },
       3.1},
      {"the big win is being shown",
       [&] {
         m->showTotalWin = true;
         evaluate(noWin());
       },
       8.0},
      {"the jackpot is being shown", [&] { m->FiveWildsStep(); }, 4.5},
      {"the offer waits for an answer", [&] { m->SpecialOffer(); }, 0},
      {"the table is open", [&] { m->OpenRisk(); }, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    reload();
    advance(2);
    auto* risk = m->butRisk->get<platform::ui::Button>();
    ASSERT_TRUE(risk->interactable());
    k.setUp();
    frame();
    EXPECT_FALSE(risk->interactable());
    EXPECT_NE(m->RiskRefusal(), nullptr);
    const bool wasOpen = m->inRisk;
    engine->triggers().take();
    m->OpenRisk();
    frame();
    EXPECT_EQ(m->inRisk, wasOpen);
    EXPECT_TRUE(engine->triggers().take().empty());  // no panel moved
    if (k.clearsAfter > 0) {
      advance(k.clearsAfter);
      EXPECT_TRUE(risk->interactable());
    }
  }
}

// The table stops a pending restart of auto play; its close lets play go on a second later.
TEST_F(CardTable, AutoPlayWaitsForTheTable) {
  m->isAuto = true;
  evaluate(middleWin());
  const int spins = m->totalSpin;
  advance(0.5);
  openTable();
  advance(10);
  EXPECT_EQ(m->totalSpin, spins);
  ASSERT_TRUE(ui.clickByName(scene(), "RiskCollectButton"));
  advance(1.05);
  EXPECT_EQ(m->totalSpin, spins + 1);
}

struct LeaveCase {
  const char* what;
  std::vector<PokerType> rightGuesses;  // "red" on each
  bool dealing;                         // a further guess is on its way as the scene goes
  double change;
};

TEST_F(CardTable, LeavingMidGambleKeepsWhatWasWon) {
  const std::vector<LeaveCase> cases{
      {"before any guess", {}, false, 0},
      {"after a right guess", {PokerType::Hearts}, false, 2000},
      {"after two right guesses", {PokerType::Hearts, PokerType::Diamonds}, false, 4000},
      {"while a card is dealt", {PokerType::Hearts}, true, 0},
  };
  for (const LeaveCase& k : cases) {
    SCOPED_TRACE(k.what);
    reload();
    spinPaid(1000);
    const double before = m->money;
    openTable();
    for (PokerType s : k.rightGuesses) deal("red", s);
    if (k.dealing) {
      engine->random().script({static_cast<double>(cardOf(PokerType::Diamonds))});
      c->BetPoker("red");
      advance(1.5);
    }
    engine->scenes().load("Lobby");
    frame();
    EXPECT_EQ(settings->getString("mm"), platform::formatStoredBalance(before + k.change));
  }
}

}  // namespace
