/*
 * Drives a whole engine through frames that the tests ask for, and checks when the effects of
 * input, HTTP answers, seeds and shutdown become visible. A test prepares canned answers or input,
 * loads a scene and then runs frames. An HTTP answer reaches its request during a frame, so
 * waiting for the network and running a frame are separate steps. The last test builds its own
 * engine, whose frames wait for the network themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/net/fake_transport.h"
#include "platform/media/image.h"
#include "platform/media/null_sound.h"
#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/storage/settings_store.h"
#include "support/engine_fixture.h"

using platform::Component;
using platform::Sequence;

namespace {

using EngineTest = testing_support::EngineFixture;

// A component that uses the services the way game code does.
struct Saver : Component {
  std::shared_ptr<platform::HttpRequest> request;
  std::string answer;
  // This has run by the end of the first frame, so a test must register the clip and the response
  // before it calls frame.
  void start() override {
    services().settings.setString("mm", "6000000");
    EXPECT_TRUE(services().settings.save());
    services().sound.playOneShot(services().sound.clip("coin"));
    startSequence(ask());
  }
  // The request lives in a member because the waiting condition captures this and reads it again
  // after a suspension. The body is copied once done() holds, so answer stays empty until then.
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
  // After this the transport has answered, but the component still sees nothing. That takes the
  // frames run by advance(0.1), the same 0.1 that ask passes to until.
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
  // One virtual second is 60 frames of 1/60 s, so the clock may not drift away from the frame
  // count.
  advance(1.0);
  EXPECT_EQ(engine->time().frame, 60u);
  EXPECT_DOUBLE_EQ(engine->time().now, 1.0);
}

TEST_F(EngineTest, TheFrameInputIsDroppedAfterTheFrame) {
  emptyScene();
  bool sawEscape = false;
  // The key is read from inside the frame because the input is gone once frame returns. The hook
  // runs again in the second frame and sets the flag back to false, which shows the drop.
  engine->beforeStep = [&](platform::Scene&) {
    sawEscape = engine->input().keyDown(platform::Key::Escape);
  };
  engine->input().push({platform::InputEvent::Kind::KeyDown, {}, 0, platform::Key::Escape, ""});
  frame();
  EXPECT_TRUE(sawEscape);
  frame();
  EXPECT_FALSE(sawEscape);
}

TEST_F(EngineTest, AFileDroppedOnTheWindowGoesToThePicker) {
  emptyScene();
  std::vector<std::string> selected;
  services().picker.imageSelected.add([&](const std::string& path) { selected.push_back(path); });
  TempDir files;
  const auto png = platform::encodePng(platform::makeImage(6, 4, {1, 2, 3, 255}));
  const auto file = files.write("me.png", std::string(png.begin(), png.end()));
  engine->input().push({platform::InputEvent::Kind::FileDrop, {}, 0, platform::Key::Unknown, file.string()});
  frame();
  // Listeners get the path of the picker's own file inside pickerDir, not the path that was
  // dropped.
  EXPECT_EQ(selected, (std::vector<std::string>{services().picker.pickedFile().string()}));
  EXPECT_EQ(services().picker.pickedFile().parent_path(), pickerDir.path());
  // The same file is not picked again by later frames, and a bad drop is only reported.
  engine->input().push({platform::InputEvent::Kind::FileDrop, {}, 0, platform::Key::Unknown, "no/such.png"});
  frame();
  frame();
  EXPECT_EQ(selected.size(), 1u);
}

TEST_F(EngineTest, ServicesCarryTheServerBaseAndAnEmptyOneWhenOffline) {
  EXPECT_EQ(services().serverBase, kTestServerBase);
  useServerBase("");
  EXPECT_EQ(services().serverBase, "");
}

TEST_F(EngineTest, ASeedGivesTheOutcomeDrawsItsOwnStreamAndTheCosmeticOnesAnother) {
  engine->seed(42);
  // A separate generator with the same seed is the reference: each of the 32 outcome draws has to
  // equal its draw at the same position, although a cosmetic draw comes before it.
  platform::Random same(42);
  std::vector<int> outcome, expected, cosmetic;
  for (int i = 0; i < 32; ++i) {
    // Cosmetic draws in between leave the outcome stream as a lone engine of the seed has it.
    cosmetic.push_back(services().cosmeticRandom.range(0, 1000000));
    outcome.push_back(services().random.range(0, 1000000));
    expected.push_back(same.range(0, 1000000));
  }
  EXPECT_EQ(outcome, expected);
  EXPECT_NE(cosmetic, expected);
  // Seeding again starts both streams over.
  engine->seed(42);
  EXPECT_EQ(services().random.range(0, 1000000), expected[0]);
  EXPECT_EQ(services().cosmeticRandom.range(0, 1000000), cosmetic[0]);
}

TEST_F(EngineTest, AnAnswerThatArrivesAsTheGameClosesStillReachesTheSettings) {
  transport->setResponse("http://game.test/jackpot.php", {200, "5000", ""});
  emptyScene();
  std::string saved;
  auto claim = engine->http().postForm("http://game.test/jackpot.php", {{"isJackpot", "True"}});
  // The callback has to run while the engine is being destroyed, with the settings still usable.
  // The value is copied to a local because the check comes after the engine is gone.
  engine->http().whenDone(claim, [this, &saved](const platform::HttpRequest& r) {
    settings->setString("won", r.body());
    EXPECT_TRUE(settings->save());
    saved = settings->getString("won");
  });
  ASSERT_TRUE(engine->http().waitIdleForTests(std::chrono::seconds(5)));
  engine.reset();  // no frame ever published the answer
  EXPECT_EQ(saved, "5000");
}

// An engine on the virtual clock whose transport answers only after real time has passed.
std::unique_ptr<platform::Engine> settledEngine(std::chrono::milliseconds answerAfter) {
  platform::EngineParts parts;
  parts.settings = std::make_unique<platform::MemorySettingsStore>();
  parts.transport = std::make_unique<platform::FakeTransport>([answerAfter](const platform::HttpRequestSpec&) {
    std::this_thread::sleep_for(answerAfter);
    return platform::HttpResult{200, "pool", ""};
  });
  parts.soundBackend = [](const platform::FrameTime& t) {
    return std::make_unique<platform::NullSoundBackend>(t);
  };
  parts.settleNetwork = true;
  return std::make_unique<platform::Engine>(std::move(parts));
}

TEST(EngineSettledNetwork, ARequestToASlowServerIsPublishedWithinOneVirtualFrame) {
  auto engine = settledEngine(std::chrono::milliseconds(150));
  engine->scenes().registerScene("Test", [](platform::Scene&) {});
  engine->scenes().loadNow("Test");
  auto first = engine->http().get("http://game.test/jackpot.php");
  auto second = engine->http().get("http://game.test/Control.php");
  // A frame covers 1/60 s, about 17 ms of virtual time, while an answer takes 150 ms of real time.
  // Both requests still finish here because settleNetwork makes the frame wait for them.
  engine->virtualFrame();
  EXPECT_TRUE(first->done());
  EXPECT_TRUE(second->done());
  EXPECT_EQ(second->body(), "pool");
  EXPECT_EQ(engine->http().pending(), 0u);
}

}  // namespace
