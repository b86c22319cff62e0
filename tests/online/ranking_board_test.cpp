/*
 * Drives the ranking controller against the fake server and checks both what it sends and what the
 * board shows. A typical test sets the board answer, calls GetData or getrank(), lets settle() run
 * until requests are answered and noticed, then reads the listed rows, lstRank and the player's
 * own panel. The log of sent requests is shared and emptied by each read, so the point at which a
 * test reads it decides which requests it counts. A second fixture starts the same scene with no
 * server address.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/ranking_controller.h"
#include "platform/net/http.h"
#include "platform/scene/node.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/label.h"
#include "ranking_fixture.h"

namespace {

using game::UserRank;
using testing_support::kControlUrl;
using testing_support::boardJson;
using testing_support::player;

// Works on a scene that has already started and been answered with an empty board, so rows seen in
// a test come from its own answers.
class RankingBoard : public testing_support::RankingFixture {
 public:
  // Ten leaders and, further down, the player's own row.
  std::vector<UserRank> leadersAndMe(int myRank) {
    // The field order is user, name, experience, level, rank, credit, avatar. The user
    // "test-device" matches the device sent in the form, which is what ties this row to the
    // player's panel.
    std::vector<UserRank> rows;
    for (int r = 1; r <= 10; ++r) rows.push_back(player(r));
    rows.push_back({"test-device", "Me", "57", 3, std::to_string(myRank), "12", "2"});
    return rows;
  }
};

TEST_F(RankingBoard, TheFormCarriesTheWholeProfileInOrder) {
  // What a fresh player sends: the balance is whatever the machine stored as it started.
  rc->GetData("getrank");
  // Reading the log empties it, including requests to other addresses, so the later read sees just
  // the second form.
  auto forms = sent(kControlUrl);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].kind, platform::HttpRequestSpec::Kind::PostForm);
  const platform::HttpFields fresh{{"type", "getrank"},
                                   {"game", m->gameID},
                                   {"name", "PLAYER"},
                                   {"device", "test-device"},
                                   {"exp", "0"},
                                   {"level", "1"},
                                   {"credit", settings->getString("mm")},
                                   {"avatar", settings->getString("playerAvatar")}};
  EXPECT_EQ(forms[0].fields, fresh);
  // Both sides of the credit comparison above come from the same key, so this rules out a match
  // between two empty strings.
  EXPECT_NE(settings->getString("mm"), "");
  settle();

  // The stored profile, read as each request goes out; a balance never stored is sent as 0.
  settings->setString("playerName", "Ann");
  settings->setString("playerEXP", "1234");
  settings->setInt("playerLevel", 7);
  settings->deleteKey("mm");
  settings->setString("playerAvatar", "test-device");
  // The type is passed through as given; it need not be one the server knows.
  rc->GetData("anything");
  forms = sent(kControlUrl);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].fields, (platform::HttpFields{{"type", "anything"},
                                                   {"game", m->gameID},
                                                   {"name", "Ann"},
                                                   {"device", "test-device"},
                                                   {"exp", "1234"},
                                                   {"level", "7"},
                                                   {"credit", "0"},
                                                   {"avatar", "test-device"}}));
}

TEST_F(RankingBoard, TheSceneStartsWithAnUpdateAndEverySpinSendsOne) {
  std::vector<std::string> types;
  for (auto& r : startup)
    if (r.url == kControlUrl) types.push_back(field(r, "type"));
  // A fresh player's start also sends a getrank, so the update is searched for rather than
  // expected alone.
  EXPECT_NE(std::find(types.begin(), types.end(), "update"), types.end());

  const std::string before = settings->getString("playerEXP");
  m->Spin();
  auto forms = sent(kControlUrl);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(field(forms[0], "type"), "update");
  // Sent once the spin's experience is in.
  EXPECT_EQ(field(forms[0], "exp"), settings->getString("playerEXP"));
  // Shows that the spin really changed the experience; otherwise a form sent too early would match
  // the stored value as well.
  EXPECT_NE(field(forms[0], "exp"), before);
}

TEST_F(RankingBoard, LeadersAreListedAndThePlayerFurtherDownOnlyInTheirPanel) {
  // The empty board answered during setup holds no row for the player, so the panel is still
  // hidden.
  EXPECT_FALSE(rc->userRank->node().activeSelf());
  answerBoard(leadersAndMe(57));
  getrank();
  const auto rows = listed();
  // Eleven rows arrive but ten are listed: rank 57 is left out of the list, while lstRank below
  // still keeps it.
  ASSERT_EQ(rows.size(), 10u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->node().name(), "RankRow" + std::to_string(i + 1));
    EXPECT_EQ(rows[i]->Name->text(), "Player " + std::to_string(i + 1));
    EXPECT_EQ(rows[i]->Rank->node().name(), "RankPosition");
  }
  // player(1) builds its texts from the rank: "1" + ",000" for credit and "1" + "00" for
  // experience.
  EXPECT_EQ(rows[0]->Credit->text(), "1,000");
  EXPECT_EQ(rows[0]->EXP->text(), "100");
  EXPECT_EQ(rows[0]->Level->text(), "1");
  EXPECT_EQ(rc->lstRank.size(), 11u);
  ASSERT_TRUE(rc->userRank->node().activeSelf());
  EXPECT_EQ(rc->userRank->Name->text(), "Me");
  EXPECT_EQ(rc->userRank->Rank->text(), "57");
}

TEST_F(RankingBoard, APlayerAmongTheRowsIsListedAndInTheirPanel) {
  // Rank 11 still earns a place in the list, unlike 57 in the test before, so the row appears both
  // there and in the panel.
  answerBoard(leadersAndMe(11));
  getrank();
  auto names = listedNames();
  ASSERT_EQ(names.size(), 11u);
  EXPECT_EQ(names.back(), "Me");
  EXPECT_EQ(rc->userRank->Rank->text(), "11");

  // A rank that is no number counts as 0 and is listed.
  answerBoard({player(1), {"public-x", "Odd", "5", 2, "n/a", "7", "1"}});
  getrank();
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"Player 1", "Odd"}));
  // No answer hides the player's panel again.
  EXPECT_TRUE(rc->userRank->node().activeSelf());
}

TEST_F(RankingBoard, AnAnswerThatCannotBeReadChangesNothing) {
  answerBoard({player(1), player(2), player(3)});
  getrank();
  ASSERT_EQ(listedNames().size(), 3u);
  // The bare array is cut out of a normal answer: skipping 9 characters drops {"Items": and taking
  // size - 10 also drops the closing brace.
  struct Case {
    const char* what;
    platform::HttpResult answer;
  } cases[] = {
      {"no rows", {200, R"({"Items":[]})", ""}},
      {"an empty body", {200, "", ""}},
      {"a bare array", {200, boardJson({player(9)}).substr(9, boardJson({player(9)}).size() - 10), ""}},
      {"an error page", {502, "<html>502 Bad Gateway</html>", ""}},
      {"no network", {0, "", "could not connect"}},
  };
  for (const Case& c : cases) {
    transport->setResponse(kControlUrl, c.answer);
    getrank();
    // Even the readable answer without rows leaves the three old rows on screen, although it
    // empties lstRank.
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Player 1", "Player 2", "Player 3"})) << c.what;
    // Only an answer that could be read replaces the last board.
    EXPECT_EQ(rc->lstRank.size(), std::string(c.what) == "no rows" ? 0u : 3u) << c.what;
    // Puts three rows back into both the list and lstRank, so the next case does not start from
    // what this one left.
    answerBoard({player(1), player(2), player(3)});
    getrank();
  }
}

TEST_F(RankingBoard, AnUpdateAnswerIsNeverRead) {
  answerBoard({player(1), player(2)});
  // The answer waiting here is a valid board of two rows, so an empty list afterwards means it was
  // ignored, not unreadable.
  rc->GetData("update");
  settle();
  EXPECT_TRUE(listedNames().empty());
  EXPECT_TRUE(rc->lstRank.empty());
}

TEST_F(RankingBoard, OverlappingRequestsShowTheAnswerNoticedLast) {
  answerBoard({player(1), player(2), player(3)});
  rc->GetData("getrank");
  // Waits for the transport without running a frame, so the first answer is complete before the
  // response is replaced below, yet the controller has not reacted to it.
  ASSERT_TRUE(services().http.waitIdleForTests(std::chrono::seconds(5)));  // answered, not seen
  UserRank first = player(1), second = player(2);
  first.Name = "Newer 1";
  second.Name = "Newer 2";
  answerBoard({first, second});
  rc->GetData("getrank");
  settle();
  // listed() skips rows already marked for destruction, so this cannot tell whether the old ones
  // are really gone; the child count below can.
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"Newer 1", "Newer 2"}));
  // The first answer's rows are gone, not just hidden, by the end of the frame.
  frame();
  EXPECT_EQ(rc->itemRank->node().parent()->childCount(), 3u);  // the template and two rows
}

TEST_F(RankingBoard, UpdatesNeverPileUp) {
  sent(kControlUrl);
  // This update leaves at once with the name "PLAYER". The next two merge into a single follow-up,
  // so "Second" is never sent.
  rc->GetData("update");
  settings->setString("playerName", "Second");
  rc->GetData("update");
  settings->setString("playerName", "Third");
  rc->GetData("update");
  auto forms = sent(kControlUrl);
  ASSERT_EQ(forms.size(), 1u);  // the others wait for this one
  EXPECT_EQ(field(forms[0], "name"), "PLAYER");
  // One more goes once the first is done, with the profile as it is by then.
  settle();
  forms = sent(kControlUrl);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(field(forms[0], "type"), "update");
  EXPECT_EQ(field(forms[0], "name"), "Third");
  // A getrank is never held back by an update.
  rc->GetData("update");
  rc->GetData("getrank");
  EXPECT_EQ(sentTypes(), (std::vector<std::string>{"update", "getrank"}));
  settle();
  // The count must return to zero after mixed requests, since settle() also relies on it to decide
  // that things are quiet.
  EXPECT_EQ(rc->requestsInFlight(), 0);
}

TEST_F(RankingBoard, OnlyTheRankTextOneWearsTheLeadersFrame) {
  std::vector<UserRank> rows;
  // The frame depends on the exact text "1", not on its numeric value, so padded forms and "01" go
  // without it. All five rows share one user and are still listed separately.
  for (const char* rank : {"1", " 1", "01", "1 ", "2"}) {
    UserRank r = player(1);
    r.Rank = rank;
    rows.push_back(r);
  }
  rows.push_back({"test-device", "Me", "1", 1, "1", "1", "1"});
  answerBoard(rows);
  getrank();
  const auto shown = listed();
  ASSERT_EQ(shown.size(), 6u);
  // The last entry is the player's own row, whose rank text is exactly "1" too.
  const std::vector<bool> framed{true, false, false, false, false, true};
  for (size_t i = 0; i < shown.size(); ++i)
    EXPECT_EQ(shown[i]->frameFire->activeSelf(), framed[i]) << '"' << shown[i]->Rank->text() << '"';
  EXPECT_TRUE(rc->userRank->frameFire->activeSelf());
}

TEST_F(RankingBoard, NamesAreShownLiterally) {
  answerBoard({{"public-1", "<color=red>Eve</color>", "<b>9</b>", 4, "1", "<i>1</i>", "1"}});
  getrank();
  const auto rows = listed();
  ASSERT_EQ(rows.size(), 1u);
  // Markup must stay off on each text a server row fills in, or a player's name could restyle the
  // board.
  for (auto* label : {rows[0]->Name, rows[0]->EXP, rows[0]->Credit, rows[0]->Rank, rows[0]->Level})
    EXPECT_FALSE(label->richText()) << label->node().name();
  EXPECT_EQ(rows[0]->Name->text(), "<color=red>Eve</color>");
  EXPECT_EQ(rows[0]->Credit->text(), "<i>1</i>");
}

class OfflineRanking : public testing_support::RankingFixture {
 public:
  void SetUp() override {
    // Must come before the base SetUp, which starts the scene and with it the first requests.
    useServerBase("");
    RankingFixture::SetUp();
  }
};

TEST_F(OfflineRanking, NothingIsSentAndTheBoardStaysEmpty) {
  EXPECT_TRUE(startup.empty());
  // The calls must be harmless without a server: settle() still finishes, and nothing reaches the
  // log or the transport.
  getrank();
  m->Spin();
  rc->ChangeAvatar(2);
  settle();
  EXPECT_TRUE(services().http.takeSentLog().empty());
  EXPECT_TRUE(transport->received().empty());
  EXPECT_TRUE(listedNames().empty());
  EXPECT_FALSE(rc->userRank->node().activeSelf());
}

}  // namespace
