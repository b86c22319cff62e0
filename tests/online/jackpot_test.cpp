#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "online/jackpot_answer.h"
#include "online/jackpot_dump.h"
#include "online/ranking_controller.h"
#include "platform/scene/animator.h"
#include "platform/net/http.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/scene/trigger_log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "support/coin_ledger.h"
#include "support/slot_fixture.h"

namespace {

using testing_support::WindowFixture;

const std::string kJackpotUrl = std::string(testing_support::EngineFixture::kTestServerBase) + "jackpot.php";

TEST(JackpotAnswer, ReadsThePoolTheServerSendsAndNothingElse) {
  struct Case {
    const char* body;
    double pool;
  } cases[] = {
      {"12345678", 12345678},
      {"1234.6", 1234.6},
      {" 1,234 \n", 1234},
      {"+5e3", 5000},
      {"", 0},
      {"<html>502 Bad Gateway</html>", 0},
      {"12abc", 0},
      {"nan", 0},
      {"inf", 0},
      {"1e400", 0},  // beyond a double
      {"-5000", 0},  // a claim never takes coins away
      {"2e15", game::kJackpotCap},
  };
  for (const Case& c : cases) EXPECT_EQ(game::readJackpotAnswer(c.body), c.pool) << '"' << c.body << '"';
}

TEST(JackpotAnswer, TheLabelGroupsThePoolInWholeCoins) {
  EXPECT_EQ(game::jackpotLabelText(12345678), "<color=yellow>JACKPOT:</color> 12,345,678");
  EXPECT_EQ(game::jackpotLabelText(1234.6), "<color=yellow>JACKPOT:</color> 1,235");
  EXPECT_EQ(game::jackpotLabelText(0), "<color=yellow>JACKPOT:</color> 0");
}

// A machine of the shipped data talking to a fake game server: each answer of jackpot.php is
// set before the request goes out.
class Jackpot : public WindowFixture {
 public:
  void SetUp() override {
    answer("10000000");
    WindowFixture::SetUp();
    settle();
  }

  void answer(const std::string& body) { transport->setResponse(kJackpotUrl, {200, body, ""}); }
  // Lets every request sent so far be answered and noticed by its sequence.
  void settle() {
    ASSERT_TRUE(services().http.waitIdleForTests(std::chrono::seconds(5)));
    advance(0.2);
  }
  // Lets the workers answer, without a frame: the game has not seen the answers yet.
  void answerUnseen() { ASSERT_TRUE(services().http.waitIdleForTests(std::chrono::seconds(5))); }
  std::vector<platform::HttpFields> jackpotForms() {
    std::vector<platform::HttpFields> out;
    for (auto& r : services().http.takeSentLog())
      if (r.url == kJackpotUrl) out.push_back(r.fields);
    return out;
  }
  const platform::ui::Label& pool() { return *m->labelJackpot; }
  void claim() { m->startSequence(m->SendJackpot(0, true)); }
  void contribute(int32_t add) { m->startSequence(m->SendJackpot(add, false)); }
  double storedBalance() { return platform::parseStoredBalance(settings->getString("mm")); }
};

TEST_F(Jackpot, TheMachineShowsThePoolAsItStarts) {
  EXPECT_EQ(pool().text(), "<color=yellow>JACKPOT:</color> 10,000,000");
  EXPECT_TRUE(pool().richText());
  EXPECT_EQ(m->jackpot, 10000000);
  EXPECT_EQ(pool().node().name(), "JackpotLabel");
  auto* dump = m->node().get<game::JackpotDump>();
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ(dump->dumpKey(), "online");
  EXPECT_EQ(dump->dumpState(), (platform::Json{{"jackpot", 10000000.0}}));
}

TEST_F(Jackpot, ASpinPaysATenthOfItsStakeInTheFormsFieldOrder) {
  // 900,000,000 x 0.1f is 90,000,001 once widened.
  for (auto [betIndex, stake, add] : {std::tuple{0, 450000.0, "45000"}, {10, 900000000.0, "90000001"}}) {
    open("Game");
    m->money = 1e10;
    m->betIndex = betIndex;
    m->SetBet();
    ASSERT_EQ(m->totalBet, stake);
    jackpotForms();
    m->Spin();
    EXPECT_EQ(jackpotForms(), (std::vector<platform::HttpFields>{
                                  {{"name", m->gameID}, {"add", add}, {"isJackpot", "False"}}}));
  }
}

TEST_F(Jackpot, EveryAnswerRewritesTheLabel) {
  for (auto [body, shown] : {std::pair{"12345678", "12,345,678"}, {"1234.6", "1,235"},
                             {" 1,234 ", "1,234"}, {"junk", "0"}, {"", "0"}}) {
    answer(body);
    contribute(0);
    settle();
    EXPECT_EQ(pool().text(), std::string("<color=yellow>JACKPOT:</color> ") + shown) << body;
  }
}

TEST_F(Jackpot, AClaimShowsTheStakesAndThePoolButPaysOnlyThePool) {
  m->SetWin(0, 0);
  ASSERT_EQ(m->totalBet, 450000);
  const double before = m->money;
  jackpotForms();
  answer("5000000");
  claim();
  settle();
  EXPECT_EQ(jackpotForms(), (std::vector<platform::HttpFields>{
                                {{"name", m->gameID}, {"add", "0"}, {"isJackpot", "True"}}}));
  EXPECT_EQ(m->lastWin, 5900000);
  EXPECT_EQ(m->money, before + 5000000);
  EXPECT_EQ(storedBalance(), before + 5000000);
  EXPECT_EQ(m->jackpot, 0);
  EXPECT_EQ(pool().text(), "<color=yellow>JACKPOT:</color> 0");
}

TEST_F(Jackpot, AClaimThatGetsNoNumberPaysNothing) {
  for (const char* body : {"", "<html>error</html>", "-100"}) {
    m->SetWin(1000, 0);
    const double before = m->money;
    answer(body);
    claim();
    settle();
    EXPECT_EQ(m->lastWin, 2 * 450000 + 1000) << body;
    EXPECT_EQ(m->money, before) << body;
  }
}

TEST_F(Jackpot, FiveWildsOnALineClaimThePool) {
  answer("5000000");
  Window w = noWin();
  for (auto& reel : w) reel[1] = W;
  jackpotForms();
  // The coin ledger follows the claim from the shown win alone.
  testing_support::CoinLedger ledger;
  ledger.begin(*m);
  ++m->totalSpin;  // as a spin would, for the ledger
  ledger.observe(*m, nullptr);
  evaluate(w);
  // The line of wilds has paid; the claim is still out.
  const double lineWin = m->lastWin, afterLines = m->money;
  EXPECT_GT(lineWin, 0);
  EXPECT_EQ(ledger.observe(*m, nullptr), "");
  settle();
  EXPECT_EQ(ledger.observe(*m, nullptr), "");
  EXPECT_EQ(ledger.jackpotClaims, 1);
  EXPECT_EQ(ledger.jackpots, 5000000);
  EXPECT_EQ(ledger.expected(), m->money);
  EXPECT_EQ(jackpotForms(), (std::vector<platform::HttpFields>{
                                {{"name", m->gameID}, {"add", "0"}, {"isJackpot", "True"}}}));
  EXPECT_EQ(m->lastWin, 2 * m->totalBet + lineWin + 5000000);
  EXPECT_EQ(m->money, afterLines + 5000000);
}

TEST_F(Jackpot, OverlappingAnswersEachPayTheirOwnAndTheLastNoticedIsShown) {
  // The claim goes out first and is answered with its pool; a contribution sent a frame
  // later is answered with the pool that has grown again.
  const double before = m->money;
  answer("5000000");
  claim();
  answerUnseen();
  frame();
  answer("10045000");
  contribute(45000);
  settle();
  EXPECT_EQ(m->money, before + 5000000);
  EXPECT_EQ(pool().text(), "<color=yellow>JACKPOT:</color> 10,045,000");

  // The other way round: the claim is noticed last, so the label reads 0 after it.
  answer("10090000");
  contribute(45000);
  answerUnseen();
  frame();
  answer("7000000");
  claim();
  settle();
  EXPECT_EQ(m->money, before + 12000000);
  EXPECT_EQ(pool().text(), "<color=yellow>JACKPOT:</color> 0");
}

TEST_F(Jackpot, AHugePoolStaysInsideItsBox) {
  const float normal = m->jackpotFontSize;
  answer("1e15");
  contribute(0);
  settle();
  EXPECT_EQ(pool().text(), "<color=yellow>JACKPOT:</color> 1,000,000,000,000,000");
  EXPECT_LT(pool().fontSize, normal);
  answer("100");
  contribute(0);
  settle();
  EXPECT_EQ(pool().fontSize, normal);
}

TEST_F(Jackpot, AClaimStillOutWhenTheSceneGoesIsPaidIntoTheStoredBalance) {
  const double before = m->money;
  answer("5000000");
  claim();
  // The answer has not reached the frame loop yet.
  ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
  answerUnseen();
  frame();
  EXPECT_EQ(storedBalance(), before + 5000000);
  // The next machine starts from it.
  open("Game");
  EXPECT_EQ(m->money, before + 5000000);
}

TEST_F(Jackpot, AClaimAnsweredButNotYetNoticedWhenTheSceneGoesIsPaidOnce) {
  const double before = m->money;
  answer("5000000");
  claim();
  answerUnseen();
  services().http.poll();  // published; the sequence looks again only 0.1 s later
  ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
  frame();
  advance(1);
  EXPECT_EQ(storedBalance(), before + 5000000);
}

TEST_F(Jackpot, AClaimAnsweredOnceTheNextMachineRunsIsPaidIntoThatMachine) {
  const double before = m->money;
  answer("5000000");
  claim();
  // The next machine reads the stored balance before the answer comes; paying the store
  // alone would be written over by that machine's next balance change.
  open("Game2");
  answerUnseen();
  advance(5);
  EXPECT_EQ(m->money, before + 5000000);
  EXPECT_EQ(storedBalance(), before + 5000000);
}

TEST_F(Jackpot, ContributionsStillOutWhenTheSceneGoesPayNothing) {
  const double before = m->money;
  answer("5000000");
  contribute(45000);
  ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
  answerUnseen();
  advance(1);
  EXPECT_EQ(storedBalance(), before);
}

TEST_F(Jackpot, AClaimPaidBeforeTheSceneGoesIsNotPaidAgain) {
  const double before = m->money;
  answer("5000000");
  claim();
  settle();
  ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
  advance(1);
  EXPECT_EQ(storedBalance(), before + 5000000);
}

TEST_F(Jackpot, TheRankingPanelOpensOverTheReelsAsksForTheBoardAndClosesWithoutARequest) {
  ASSERT_NE(m->ranking, nullptr);
  ASSERT_NE(game::RankingController::Instance, nullptr);
  const std::string main = m->mainGame->path(), rank = m->ranking->path();
  engine->triggers().take();
  services().http.takeSentLog();
  m->GetRank();
  EXPECT_EQ(engine->triggers().take(),
            (std::vector<platform::TriggerRecord>{{main, "Hide"}, {rank, "Show"}}));
  auto sent = services().http.takeSentLog();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].url.ends_with("Control.php"));
  EXPECT_EQ(sent[0].fields.at(0), (std::pair<std::string, std::string>{"type", "getrank"}));
  m->CloseRank();
  EXPECT_EQ(engine->triggers().take(),
            (std::vector<platform::TriggerRecord>{{rank, "Hide"}, {main, "Show"}}));
  EXPECT_TRUE(services().http.takeSentLog().empty());
}

TEST_F(Jackpot, TheRankButtonOpensThePanelAndWaitsWhileTheReelsRoll) {
  platform::Node* button = scene().root().findDescendant("RankButton");
  ASSERT_NE(button, nullptr);
  auto* b = button->get<platform::ui::Button>();
  scriptSpin(0.5f, symbol("cherry"));  // a plain spin: afterwards the machine is free again
  m->Spin();
  frame();
  EXPECT_FALSE(b->interactable());
  advance(4);
  ASSERT_TRUE(b->interactable());
  engine->triggers().take();
  b->onClick.emit();
  auto fired = engine->triggers().take();
  ASSERT_GE(fired.size(), 2u);
  EXPECT_EQ(fired[1], (platform::TriggerRecord{m->ranking->path(), "Show"}));
}

TEST_F(Jackpot, TheLeaderboardHoldsAutomaticPlayUntilItCloses) {
  scriptSpin(0.5f, symbol("cherry"));  // plain spins: no feature takes the machine
  m->isAuto = true;
  m->Spin();
  advance(3);
  ASSERT_EQ(m->spinsStarted, 1);
  m->GetRank();
  ASSERT_TRUE(m->rankOpen);
  advance(10);
  EXPECT_EQ(m->spinsStarted, 1) << "no spin plays behind the board";
  m->CloseRank();
  advance(3);
  EXPECT_EQ(m->spinsStarted, 2) << "closing the board lets automatic play go on";
}

TEST_F(Jackpot, TheLeaderboardDoesNotOpenWhileASpinIsInFlight) {
  scriptSpin(0.5f, symbol("cherry"));
  m->Spin();
  engine->triggers().take();
  m->GetRank();
  EXPECT_FALSE(m->rankOpen);
  EXPECT_TRUE(engine->triggers().take().empty());
}

// The same machine with no server at all.
class OfflineJackpot : public WindowFixture {
 public:
  void SetUp() override {
    useServerBase("");
    WindowFixture::SetUp();
  }
};

TEST_F(OfflineJackpot, ShowsAnEmptyPoolSendsNothingAndAClaimPaysNothing) {
  EXPECT_EQ(m->labelJackpot->text(), "<color=yellow>JACKPOT:</color> 0");
  m->SetWin(1000, 0);
  const double before = m->money;
  m->FiveWildsStep();  // answered at once, without waiting for a frame
  EXPECT_EQ(m->lastWin, 2 * 450000 + 1000);
  EXPECT_EQ(m->money, before);
  m->Spin();
  advance(4);
  EXPECT_TRUE(services().http.takeSentLog().empty());
  EXPECT_TRUE(transport->received().empty());
}

}  // namespace
