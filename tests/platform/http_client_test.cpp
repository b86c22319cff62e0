#include "platform/fake_transport.h"
#include "platform/http.h"
#include "platform/http_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::pollUntilDone;

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    auto transport = std::make_unique<FakeTransport>([](const HttpRequestSpec& req) -> HttpResult {
      if (req.url == "fake://throws") throw std::runtime_error("boom");
      return {404, "missing", ""};
    });
    fake = transport.get();
    client = std::make_unique<HttpClient>(std::move(transport));
  }

  FakeTransport* fake = nullptr;
  std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, ResultOnlyBecomesVisibleOnPoll) {
  fake->setResponse("fake://a", {200, "hello", ""});
  auto request = client->get("fake://a");
  ASSERT_TRUE(client->waitIdleForTests(5s));
  EXPECT_FALSE(request->done());
  EXPECT_TRUE(request->body().empty());
  EXPECT_EQ(client->pending(), 1u);

  client->poll();
  EXPECT_TRUE(request->done());
  EXPECT_TRUE(request->ok());
  EXPECT_EQ(request->body(), "hello");
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(client->pending(), 0u);
}

TEST_F(HttpClientTest, OutcomesFollowStatusAndTransportErrors) {
  struct Case {
    const char* url;
    HttpResult canned;
    long status;
    const char* body;
    const char* error;
  };
  const Case cases[] = {
      {"fake://ok", {200, "fine", ""}, 200, "fine", ""},
      {"fake://redirect-kept", {302, "moved", ""}, 302, "moved", ""},
      {"fake://file", {0, "file bytes", ""}, 0, "file bytes", ""},
      {"fake://missing", {404, "no such page", ""}, 404, "no such page", "HTTP 404"},
      {"fake://server", {503, "busy", ""}, 503, "busy", "HTTP 503"},
      {"fake://broken", {200, "partial", "connection reset"}, 200, "", "connection reset"},
      {"fake://down", {0, "", "could not connect"}, 0, "", "could not connect"},
  };
  for (const auto& c : cases) fake->setResponse(c.url, c.canned);

  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const auto& c : cases) requests.push_back(client->get(c.url));
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    ASSERT_TRUE(pollUntilDone(*client, *requests[i]));
    EXPECT_EQ(requests[i]->status(), cases[i].status);
    EXPECT_EQ(requests[i]->body(), cases[i].body);
    EXPECT_EQ(requests[i]->error(), cases[i].error);
  }
}

TEST_F(HttpClientTest, UnknownUrlAndThrowingTransportBothEndAsErrors) {
  auto unknown = client->get("fake://nowhere");
  auto throws = client->get("fake://throws");
  ASSERT_TRUE(pollUntilDone(*client, *unknown));
  ASSERT_TRUE(pollUntilDone(*client, *throws));
  EXPECT_EQ(unknown->error(), "HTTP 404");
  EXPECT_EQ(unknown->body(), "missing");
  EXPECT_NE(throws->error().find("boom"), std::string::npos);
  EXPECT_TRUE(throws->body().empty());
}

TEST_F(HttpClientTest, PictureIsDecodedOnlyForSuccessfulImageBodies) {
  const auto png = encodePng(makeImage(2, 3, {10, 20, 30, 255}));
  const std::string pngBody(png.begin(), png.end());
  fake->setResponse("fake://pic", {200, pngBody, ""});
  fake->setResponse("fake://text", {200, "not a picture", ""});
  fake->setResponse("fake://pic-404", {404, pngBody, ""});

  auto pic = client->get("fake://pic");
  auto text = client->get("fake://text");
  auto pic404 = client->get("fake://pic-404");
  for (auto* r : {pic.get(), text.get(), pic404.get()}) ASSERT_TRUE(pollUntilDone(*client, *r));

  ASSERT_TRUE(pic->picture());
  EXPECT_EQ(pic->picture()->width, 2);
  EXPECT_EQ(pic->picture()->height, 3);
  EXPECT_EQ(pic->picture()->pixelAt(1, 2), (Pixel{10, 20, 30, 255}));
  EXPECT_FALSE(text->picture());
  EXPECT_FALSE(pic404->picture());
}

TEST_F(HttpClientTest, SentLogAndTransportSeeTheSameRequests) {
  const HttpFilePart file{"shot", "a.jpg", "image/jpeg", {1, 2, 3}};
  auto a = client->get("fake://one");
  auto b = client->postForm("fake://two", {{"k", "v"}});
  auto c = client->postMultipart("fake://three", {{"f", "g"}}, file);

  const std::vector<HttpRequestSpec> expected = {
      {HttpRequestSpec::Kind::Get, "fake://one", {}, std::nullopt},
      {HttpRequestSpec::Kind::PostForm, "fake://two", {{"k", "v"}}, std::nullopt},
      {HttpRequestSpec::Kind::PostMultipart, "fake://three", {{"f", "g"}}, file},
  };
  EXPECT_EQ(client->takeSentLog(), expected);
  EXPECT_TRUE(client->takeSentLog().empty());
  EXPECT_EQ(c->details(), expected[2]);

  ASSERT_TRUE(client->waitIdleForTests(5s));
  auto received = fake->received();
  ASSERT_EQ(received.size(), 3u);
  // Two workers may pick requests up in either order.
  for (const auto& req : expected)
    EXPECT_NE(std::find(received.begin(), received.end(), req), received.end()) << req.url;
}

// Blocks every transfer until abort(), like a stalled server would.
class StalledTransport : public HttpTransport {
 public:
  HttpResult perform(const HttpRequestSpec&, std::chrono::milliseconds) override {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    if (!changed_.wait_for(lock, 5s, [&] { return aborted_; })) return {200, "never aborted", ""};
    return {0, "", "aborted"};
  }
  void abort() override {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    changed_.notify_all();
  }
  bool waitEntered() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return entered_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false, aborted_ = false;
};

TEST(HttpClientShutdown, DestructorAbortsRunningAndCancelsQueuedRequests) {
  auto transport = std::make_unique<StalledTransport>();
  StalledTransport* stalled = transport.get();
  auto client = std::make_unique<HttpClient>(std::move(transport), 10s, 1);
  auto running = client->get("fake://slow");
  auto queued = client->get("fake://queued");
  ASSERT_TRUE(stalled->waitEntered());

  client.reset();

  EXPECT_TRUE(running->done());
  EXPECT_EQ(running->error(), "aborted");
  EXPECT_TRUE(queued->done());
  EXPECT_EQ(queued->error(), "cancelled");
}

}  // namespace
}  // namespace platform
