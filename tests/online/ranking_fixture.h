#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "online/item_rank.h"
#include "online/ranking_controller.h"
#include "online/user_rank.h"
#include "platform/net/http.h"
#include "platform/storage/json.h"
#include "platform/scene/node.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"
#include "support/slot_fixture.h"

namespace testing_support {

inline const std::string kControlUrl = std::string(EngineFixture::kTestServerBase) + "Control.php";
inline const std::string kUploadUrl = std::string(EngineFixture::kTestServerBase) + "uploadPNG.php";

// A leaderboard answer as the server writes it.
inline std::string boardJson(const std::vector<game::UserRank>& rows) {
  platform::Json items = platform::Json::array();
  for (const auto& r : rows)
    items.push_back({{"User", r.User}, {"Name", r.Name}, {"EXP", r.EXP}, {"Level", r.Level},
                     {"Rank", r.Rank}, {"Credit", r.Credit}, {"Avatar", r.Avatar}});
  return platform::Json{{"Items", items}}.dump();
}

// A row of another player at `rank`, named after it.
inline game::UserRank player(int rank, std::string avatar = "1") {
  const std::string n = std::to_string(rank);
  return {"public-" + n, "Player " + n, n + "00", rank, n, n + ",000", std::move(avatar)};
}

// The machine "Game" with its ranking panel, against a fake game server whose Control.php
// answers an empty board until a test says otherwise. The requests of the scene's start are
// kept in `startup`.
class RankingFixture : public SlotFixture {
 public:
  game::RankingController* rc = nullptr;
  std::vector<platform::HttpRequestSpec> startup;

  void SetUp() override {
    answerBoard("{\"Items\":[]}");
    SlotFixture::SetUp();
    settle();
    rc = game::RankingController::Instance;
    ASSERT_NE(rc, nullptr);
    startup = services().http.takeSentLog();
  }

  void answerBoard(const std::string& body) { transport->setResponse(kControlUrl, {200, body, ""}); }
  void answerBoard(const std::vector<game::UserRank>& rows) { answerBoard(boardJson(rows)); }

  // Lets every request be answered and noticed, and whatever they set off in turn.
  // An answer published in a round's last frame is noticed by its sequence up to 0.1 s
  // later, so a few rounds always run, and more while requests are still out.
  void settle() {
    for (int round = 0; round < 20; ++round) {
      ASSERT_TRUE(services().http.waitIdleForTests(std::chrono::seconds(5)));
      advance(0.2);
      const bool quiet = services().http.pending() == 0 &&
                         (!game::RankingController::Instance || game::RankingController::Instance->requestsInFlight() == 0);
      if (round >= 2 && quiet) break;
    }
  }
  // Asks for the board and shows what came back.
  void getrank() {
    rc->GetData("getrank");
    settle();
  }

  // Requests sent since the last call, to `url` only.
  std::vector<platform::HttpRequestSpec> sent(const std::string& url) {
    std::vector<platform::HttpRequestSpec> out;
    for (auto& r : services().http.takeSentLog())
      if (r.url == url) out.push_back(r);
    return out;
  }
  static std::string field(const platform::HttpRequestSpec& r, const std::string& name) {
    for (auto& [k, v] : r.fields)
      if (k == name) return v;
    return "<no field " + name + ">";
  }
  std::vector<std::string> sentTypes() {
    std::vector<std::string> out;
    for (auto& r : sent(kControlUrl)) out.push_back(field(r, "type"));
    return out;
  }

  platform::Node& node(const std::string& name) {
    platform::Node* n = scene().root().findDescendant(name);
    if (!n) throw std::runtime_error("no node " + name);
    return *n;
  }
  // The list's shown rows, in order.
  std::vector<game::ItemRank*> listed() {
    std::vector<game::ItemRank*> out;
    platform::Node* list = rc->itemRank->node().parent();
    for (size_t i = 0; i < list->childCount(); ++i) {
      platform::Node* c = list->child(i);
      if (c->activeSelf() && !c->destroyPending()) out.push_back(c->get<game::ItemRank>());
    }
    return out;
  }
  std::vector<std::string> listedNames() {
    std::vector<std::string> out;
    for (auto* row : listed()) out.push_back(row->Name->text());
    return out;
  }
  void click(const std::string& button) { node(button).get<platform::ui::Button>()->onClick.emit(); }
};

}  // namespace testing_support
