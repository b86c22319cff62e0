#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine.h"
#include "platform/node.h"
#include "platform/settings_store.h"
#include "support/engine_fixture.h"

using platform::Component;
using platform::Sequence;

namespace {

using EngineTest = testing_support::EngineFixture;

// A component that uses the services the way game code does.
struct Saver : Component {
  std::shared_ptr<platform::HttpRequest> request;
  std::string answer;
  void start() override {
    services().settings.setString("mm", "6000000");
    EXPECT_TRUE(services().settings.save());
    services().sound.playOneShot(services().sound.clip("coin"));
    startSequence(ask());
  }
  Sequence ask() {
    request = services().http.postForm("http://game.test/Control.php", {{"action", "getrank"}});
    co_await platform::until([this] { return request->done(); }, 0.1);
    answer = request->body();
  }
};

TEST_F(EngineTest, ComponentsReachTheServicesAndHttpResultsArriveThroughTheFrameLoop) {
  soundBackend->registerClip("coin", 0.3);
  transport->setResponse("http://game.test/Control.php", {200, "[]", ""});
  auto& s = emptyScene();
  auto& saver = s.root().createChild("Saver").add<Saver>();
  frame();
  EXPECT_EQ(settings->getString("mm"), "6000000");
  EXPECT_EQ(settings->saveCount(), 1);
  EXPECT_EQ(services().sound.takePlayed(), (std::vector<std::string>{"coin"}));
  ASSERT_TRUE(engine->http().waitIdleForTests(std::chrono::seconds(5)));
  EXPECT_EQ(saver.answer, "");  // published only by a frame
  advance(0.1);
  EXPECT_EQ(saver.answer, "[]");
  auto sent = engine->http().takeSentLog();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].fields[0].second, "getrank");
}

TEST_F(EngineTest, VirtualFramesAreExactSixtiethsOfASecond) {
  emptyScene();
  advance(1.0);
  EXPECT_EQ(engine->time().frame, 60u);
  EXPECT_DOUBLE_EQ(engine->time().now, 1.0);
}

TEST_F(EngineTest, TheFrameInputIsDroppedAfterTheFrame) {
  emptyScene();
  bool sawEscape = false;
  engine->beforeStep = [&](platform::Scene&) {
    sawEscape = engine->input().keyDown(platform::Key::Escape);
  };
  engine->input().push({platform::InputEvent::Kind::KeyDown, {}, 0, platform::Key::Escape, ""});
  frame();
  EXPECT_TRUE(sawEscape);
  frame();
  EXPECT_FALSE(sawEscape);
}

}  // namespace
