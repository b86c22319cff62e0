/*
 * Checks HttpClient against transports that never touch the network. Worker threads perform the
 * requests, but a result stays hidden from its holder until poll publishes it, which is also when
 * the whenDone actions run. Tests therefore set the canned answer, submit, wait for the workers or
 * poll repeatedly, and only then look at the request. The shutdown and settle tests mostly use
 * HeldTransport, which freezes a transfer so that the client can be closed or drained while work
 * is still under way.
 */
#include "platform/net/fake_transport.h"
#include "platform/net/http.h"
#include "platform/http_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::pollUntilDone;

// The handler given to FakeTransport answers URLs that have no canned response: one throws, the
// rest are 404. The client owns the transport, so the raw pointer in fake is valid only as long as
// client is.
class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    auto transport = std::make_unique<FakeTransport>([](const HttpRequestSpec& req) -> HttpResult {
      if (req.url == "fake://throws") throw std::runtime_error("boom");
      return {404, "missing", ""};
    });
    // Taken before the move, which leaves transport null.
    fake = transport.get();
    client = std::make_unique<HttpClient>(std::move(transport));
  }

  FakeTransport* fake = nullptr;
  std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, ResultOnlyBecomesVisibleOnPoll) {
  fake->setResponse("fake://a", {200, "hello", ""});
  auto request = client->get("fake://a");
  // Idle means the workers have finished, not that anything was published: the request is still
  // not done and still counts as pending until poll.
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
  // Three rules show here. A status of 0 without an error text is a success, as for a file. An
  // HTTP error keeps its status and body and gets "HTTP" plus the code as its error. A transport
  // error wins over a 200 status, and the partial body is dropped so that nobody uses half an
  // answer.
  const Case cases[] = {
      {"fake://ok", {200, "fine", ""}, 200, "fine", ""},
      {"fake://redirect-kept", {302, "moved", ""}, 302, "moved", ""},
      {"fake://file", {0, "file bytes", ""}, 0, "file bytes", ""},
      {"fake://missing", {404, "no such page", ""}, 404, "no such page", "HTTP 404"},
      {"fake://server", {503, "busy", ""}, 503, "busy", "HTTP 503"},
      {"fake://broken", {200, "partial", "connection reset"}, 200, "", "connection reset"},
      {"fake://down", {0, "", "could not connect"}, 0, "", "could not connect"},
  };
  // All answers are in place before the first get, because a worker may perform a request as soon
  // as it is submitted.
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

// An exception from the transport must not escape the worker thread, where it would end the
// process; it becomes the request's error, with the exception's message in it.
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
  // The same valid PNG bytes as the first answer, so only the 404 status can be the reason that no
  // picture appears.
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

  // The log is in submission order and is compared as a whole, unlike the transport's list. Taking
  // it also empties it, so a second take returns nothing.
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

TEST_F(HttpClientTest, AnswersAndPicturesBeyondTheirLimitsAreRefused) {
  // The limit is inclusive: a body of exactly kMaxBodyBytes passes, while one more byte turns a
  // 200 into an error with an empty body.
  fake->setResponse("fake://huge", {200, std::string(HttpClient::kMaxBodyBytes + 1, 'x'), ""});
  fake->setResponse("fake://limit", {200, std::string(HttpClient::kMaxBodyBytes, 'x'), ""});
  // A small PNG whose header claims 5000 px: never decoded into 100 MB of pixels.
  auto png = encodePng(makeImage(4, 4, {1, 2, 3, 255}));
  // A PNG stores its width as a big-endian 32-bit number in bytes 16 to 19, so the low two bytes
  // are enough: 5000 is 19 x 256 + 136.
  png[18] = 5000 >> 8;
  png[19] = 5000 & 0xFF;
  fake->setResponse("fake://vast-picture", {200, std::string(png.begin(), png.end()), ""});

  auto huge = client->get("fake://huge");
  auto limit = client->get("fake://limit");
  auto vast = client->get("fake://vast-picture");
  for (auto* r : {huge.get(), limit.get(), vast.get()}) ASSERT_TRUE(pollUntilDone(*client, *r));
  EXPECT_FALSE(huge->ok());
  EXPECT_EQ(huge->error(), "answer too large");
  EXPECT_TRUE(huge->body().empty());
  EXPECT_TRUE(limit->ok());
  // Refusing the picture does not fail the request; the body is an ordinary 200 answer and only
  // picture() stays empty.
  EXPECT_TRUE(vast->ok());
  EXPECT_FALSE(vast->picture());
}

TEST_F(HttpClientTest, WhenDoneRunsOnceThePublishingPollOrAtOnceWhenAlreadyDone) {
  fake->setResponse("fake://claim", {200, "500", ""});
  std::vector<std::string> seen;
  auto request = client->postForm("fake://claim", {{"isJackpot", "True"}});
  // Several actions on one request run in the order they were added.
  client->whenDone(request, [&](const HttpRequest& r) { seen.push_back("first " + r.body()); });
  client->whenDone(request, [&](const HttpRequest& r) { seen.push_back("second " + r.body()); });
  ASSERT_TRUE(client->waitIdleForTests(5s));
  EXPECT_TRUE(seen.empty());  // finished on the worker, not yet published

  client->poll();
  EXPECT_EQ(seen, (std::vector<std::string>{"first 500", "second 500"}));
  client->poll();
  EXPECT_EQ(seen.size(), 2u);  // each runs once

  // The request is already published, so the action runs inside whenDone itself and no poll
  // follows before the check.
  client->whenDone(request, [&](const HttpRequest& r) { seen.push_back("late " + r.body()); });
  EXPECT_EQ(seen.back(), "late 500");
}

TEST_F(HttpClientTest, WhenDoneOutlivesWhoeverStartedTheRequest) {
  fake->setResponse("fake://claim", {200, "700", ""});
  long paid = 0;
  {
    // The starter (a scene's component) keeps nothing: only the client holds the request.
    auto request = client->postForm("fake://claim", {});
    // The caller's only pointer is moved away here, so the request lives on through the client
    // until its action has run. The lambda refers to paid, which is why that is declared outside
    // the block.
    client->whenDone(std::move(request), [&](const HttpRequest& r) { paid += std::stol(r.body()); });
  }
  ASSERT_TRUE(client->waitIdleForTests(5s));
  client->poll();
  EXPECT_EQ(paid, 700);
}

TEST_F(HttpClientTest, AnActionMayWaitOnAnotherRequest) {
  fake->setResponse("fake://a", {200, "a", ""});
  fake->setResponse("fake://b", {200, "b", ""});
  std::string order;
  auto a = client->get("fake://a");
  client->whenDone(a, [&](const HttpRequest&) {
    order += "a";
    // This runs inside poll, so the client has to accept a new request and a new action while it
    // is still working through the finished ones.
    client->whenDone(client->get("fake://b"), [&](const HttpRequest&) { order += "b"; });
  });
  ASSERT_TRUE(pollUntilDone(*client, *a));
  EXPECT_EQ(order, "a");
  // Each round lets the workers finish and then publishes. The loop stops once both letters are
  // there, and its bound makes a lost action fail the test rather than hang it.
  for (int i = 0; i < 1000 && order.size() < 2; ++i) {
    ASSERT_TRUE(client->waitIdleForTests(5s));
    client->poll();
  }
  EXPECT_EQ(order, "ab");
}

// Holds every transfer until it is let go (a slow server that answers in the end) or aborted
// (a stalled one the client gives up on).
class HeldTransport : public HttpTransport {
 public:
  // The wait gives up the mutex while it blocks, so abort and release can get in. Abort is tested
  // first and wins if both flags are set. After 5 seconds without either, a body that no test
  // expects comes back, so a forgotten release shows as a failed comparison.
  HttpResult perform(const HttpRequestSpec&, std::chrono::milliseconds) override {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    if (!changed_.wait_for(lock, 5s, [&] { return aborted_ || released_; })) return {200, "never let go", ""};
    if (aborted_) return {0, "", "aborted"};
    return {200, "late but here", ""};
  }
  void abort() override { set(aborted_); }
  void release() { set(released_); }
  bool waitEntered() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return entered_; });
  }

 private:
  // The flag changes under the mutex that the waiters hold while testing it, so a wake-up cannot
  // be missed. Flags are never cleared: a transfer that starts after release returns at once.
  void set(bool& flag) {
    std::lock_guard lock(mutex_);
    flag = true;
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false, aborted_ = false, released_ = false;
};

TEST(HttpClientShutdown, DestructorAbortsRunningAndCancelsQueuedRequests) {
  auto transport = std::make_unique<HeldTransport>();
  HeldTransport* stalled = transport.get();
  // One worker only, so the second request has to queue behind the held one.
  auto client = std::make_unique<HttpClient>(std::move(transport), 10s, 1);
  // No grace, so the destructor aborts the running transfer at once instead of waiting for it.
  client->setShutdownGrace(0ms);
  auto running = client->get("fake://slow");
  auto queued = client->get("fake://queued");
  // Without this wait the client could be destroyed before the worker picked up the first request,
  // which would then be cancelled like the second instead of aborted.
  ASSERT_TRUE(stalled->waitEntered());

  client.reset();

  // The test's shared pointers keep both requests readable after the client is gone, and neither
  // may be left unfinished.
  EXPECT_TRUE(running->done());
  EXPECT_EQ(running->error(), "aborted");
  EXPECT_TRUE(queued->done());
  EXPECT_EQ(queued->error(), "cancelled");
}

TEST(HttpClientShutdown, ActionsOfFinishedRequestsRunAndThoseNeverSentAreDropped) {
  // One worker held on a first request, so a second one stays queued.
  auto transport = std::make_unique<HeldTransport>();
  HeldTransport* stalled = transport.get();
  auto client = std::make_unique<HttpClient>(std::move(transport), 10s, 1);
  client->setShutdownGrace(0ms);
  std::vector<std::string> ran;
  auto running = client->get("fake://slow");
  client->whenDone(running, [&](const HttpRequest& r) { ran.push_back("running: " + r.error()); });
  client->whenDone(client->get("fake://queued"), [&](const HttpRequest&) { ran.push_back("queued"); });
  ASSERT_TRUE(stalled->waitEntered());
  client.reset();
  // The transfer under way ended (aborted) and its action ran; the queued one never left.
  EXPECT_EQ(ran, (std::vector<std::string>{"running: aborted"}));
}

TEST(HttpClientShutdown, AnAnswerThatArrivedButWasNeverPublishedStillRunsItsAction) {
  auto transport = std::make_unique<FakeTransport>();
  transport->setResponse("fake://claim", {200, "1200", ""});
  auto client = std::make_unique<HttpClient>(std::move(transport));
  long paid = 0;
  client->whenDone(client->postForm("fake://claim", {}),
                   [&](const HttpRequest& r) { paid += r.ok() ? std::stol(r.body()) : 0; });
  ASSERT_TRUE(client->waitIdleForTests(5s));
  client->shutdown();  // no poll ever ran: the claim the server paid is still counted
  EXPECT_EQ(paid, 1200);
  // Had the destructor run the action again, the total would be 2400.
  client.reset();  // a second shutdown does nothing
  EXPECT_EQ(paid, 1200);
}

TEST(HttpClientShutdown, ATransferUnderWayIsGivenItsGraceToFinish) {
  auto transport = std::make_unique<HeldTransport>();
  HeldTransport* slow = transport.get();
  auto client = std::make_unique<HttpClient>(std::move(transport), 10s, 1);
  client->setShutdownGrace(10s);
  std::string body;
  client->whenDone(client->get("fake://slow"), [&](const HttpRequest& r) { body = r.body(); });
  ASSERT_TRUE(slow->waitEntered());
  // The reset below blocks until the transfer ends, so the release has to come from another
  // thread. It may come before or after shutdown begins; the 10 second grace covers both.
  std::thread answer([&] { slow->release(); });
  client.reset();
  answer.join();
  EXPECT_EQ(body, "late but here");
}

TEST(HttpClientSettle, PublishesEverySubmittedRequestInOneCall) {
  auto transport = std::make_unique<HeldTransport>();
  HeldTransport* slow = transport.get();
  HttpClient client(std::move(transport));
  auto a = client.get("fake://a");
  auto b = client.get("fake://b");
  std::thread answer([&] { slow->release(); });
  // Waits for the workers and publishes as well: no poll is called here, yet both requests end up
  // done and nothing is pending.
  EXPECT_TRUE(client.settle(10s));
  answer.join();
  EXPECT_TRUE(a->done());
  EXPECT_TRUE(b->done());
  EXPECT_EQ(client.pending(), 0u);
}

}  // namespace
}  // namespace platform
