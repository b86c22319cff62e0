/*
 * Runs HttpClient with the real CurlTransport against a loopback server, a port that refuses
 * connections, and local files. Transfers go on in the background and their results reach a
 * request when the client is polled or destroyed, so most tests wait through pollUntilDone before
 * reading anything. The server's handlers run on other threads than the test, so what they record
 * and the flags of the slow page are shared under one mutex. TearDown releases the slow page
 * before it stops the server and joins its thread.
 */
#include "platform/net/curl_transport.h"
#include "platform/net/http.h"
#include "platform/http_test_support.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing::pollUntilDone;

// What the server saw of the last POST.
struct Received {
  std::string body;
  std::string contentType;
  // httplib fills this from a URL-encoded body; the parts of a multipart body, plain fields
  // included, arrive in files instead.
  httplib::Params params;
  httplib::MultipartFormDataMap files;
};

class CurlLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto record = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      received_ = Received{req.body, req.get_header_value("Content-Type"), req.params, req.files};
      res.set_content("ok", "text/plain");
    };
    server_.Post("/form", record);
    server_.Post("/upload", record);

    const auto png = encodePng(picture_);
    // The encoded bytes are captured by value, so the handler shares nothing with the test thread
    // and needs no lock.
    server_.Get("/pic.png", [png](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/pic.png");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such reel", "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // Tells waitSlowEntered() that the request has truly reached the server. The wait below
      // gives up the mutex while it sleeps, so TearDown can still take it to set the release flag.
      slowEntered_ = true;
      changed_.notify_all();
      // Bounded so a client that never gives up cannot hang the server's shutdown.
      changed_.wait_for(lock, 3s, [this] { return slowReleased_; });
      res.set_content("late", "text/plain");
    });

    // Binding apart from listening lets the system choose a free port and makes its number known
    // before the server thread starts.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits up to about two seconds, 1000 times 2 ms, for the thread to begin listening; the check
    // after it catches a server that never came up.
    for (int i = 0; i < 1000 && !server_.is_running(); ++i) std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(server_.is_running());
  }

  void TearDown() override {
    {
      // The slow handler has to be released first, or stopping and joining could wait for its 3
      // second bound.
      std::lock_guard lock(mutex_);
      slowReleased_ = true;
      changed_.notify_all();
    }
    server_.stop();
    // The thread does not exist if SetUp failed at the port check, hence the test. A std::thread
    // destroyed while joinable would end the program.
    if (thread_.joinable()) thread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  static std::unique_ptr<HttpClient> makeClient(std::chrono::milliseconds timeout = 5s) {
    return std::make_unique<HttpClient>(std::make_unique<CurlTransport>(), timeout);
  }

  // Hands out a copy made under the lock; it is empty until a POST has arrived.
  std::optional<Received> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

  bool waitSlowEntered() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, [this] { return slowEntered_; });
  }

  // Width and height differ and one corner pixel has its own colour and a low alpha, so swapped
  // axes, flipped rows, mixed channels or altered transparency would show in the comparison.
  const Image picture_ = [] {
    Image image = makeImage(3, 2, {250, 200, 10, 255});
    image.setPixel(2, 1, {0, 64, 128, 32});
    return image;
  }();

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Received> received_;
  bool slowEntered_ = false, slowReleased_ = false;
};

TEST_F(CurlLoopbackTest, FormPostArrivesUrlEncodedAndDecodesOnServer) {
  // The fields cover what form encoding can get wrong: separators inside names and values,
  // characters of two to four UTF-8 bytes, an empty value, and a plus sign, which would decode as
  // a space if sent raw.
  const HttpFields fields = {{"name", "Lucky Seven"},
                             {"a&b", "x=y&z"},
                             {"emoji", "\u20ac \u00fcn\u00ef \U0001F3B0"},
                             {"empty", ""},
                             {"plus", "1+1"}};
  auto client = makeClient();
  auto request = client->postForm(url("/form"), fields);
  ASSERT_TRUE(pollUntilDone(*client, *request));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->body(), "ok");

  const auto got = received();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(got->body,
            "name=Lucky%20Seven&a%26b=x%3Dy%26z&emoji=%E2%82%AC%20%C3%BCn%C3%AF%20%F0%9F%8E%B0"
            "&empty=&plus=1%2B1");
  // Ties formEncode to the literal bytes above, so the helper and the transport cannot drift apart
  // unnoticed.
  EXPECT_EQ(got->body, formEncode(fields));
  ASSERT_EQ(got->params.size(), fields.size());
  for (const auto& [name, value] : fields) {
    const auto it = got->params.find(name);
    ASSERT_NE(it, got->params.end()) << name;
    EXPECT_EQ(it->second, value) << name;
  }
}

TEST_F(CurlLoopbackTest, MultipartPostCarriesFieldsAndExactFileBytes) {
  // Holds zero bytes, a line break and two dashes, which resemble a multipart delimiter. Code that
  // treated the file as text would cut it short or split it.
  const std::vector<uint8_t> bytes = {0xFF, 0xD8, 0x00, '\r', '\n', '-', '-', 0x7F, 0x80, 0x00};
  const HttpFilePart file{"screenshot", "shot 1.jpg", "image/jpeg", bytes};
  auto client = makeClient();
  auto request = client->postMultipart(url("/upload"), {{"player", "Ann & Bob"}, {"score", "1200"}}, file);
  ASSERT_TRUE(pollUntilDone(*client, *request));
  EXPECT_EQ(request->error(), "");

  const auto got = received();
  ASSERT_TRUE(got);
  // The boundary is chosen by the sender, so only the start of the header is compared; rfind with
  // position 0 is a prefix test.
  EXPECT_EQ(got->contentType.rfind("multipart/form-data; boundary=", 0), 0u) << got->contentType;
  ASSERT_EQ(got->files.size(), 3u);

  const auto shotIt = got->files.find("screenshot");
  ASSERT_NE(shotIt, got->files.end());
  const auto& shot = shotIt->second;
  EXPECT_EQ(shot.filename, "shot 1.jpg");
  EXPECT_EQ(shot.content_type, "image/jpeg");
  EXPECT_EQ(shot.content, std::string(bytes.begin(), bytes.end()));

  for (const auto& [name, value] : HttpFields{{"player", "Ann & Bob"}, {"score", "1200"}}) {
    const auto it = got->files.find(name);
    ASSERT_NE(it, got->files.end()) << name;
    EXPECT_EQ(it->second.content, value);
    EXPECT_TRUE(it->second.filename.empty()) << name;
  }
}

TEST_F(CurlLoopbackTest, DownloadedPngIsDecodedButOnlyPublishedOnPoll) {
  auto client = makeClient();
  auto request = client->get(url("/pic.png"));
  // The transfer is complete here, yet the request must look unfinished until poll() publishes the
  // result.
  ASSERT_TRUE(client->waitIdleForTests(5s));
  EXPECT_FALSE(request->done());
  EXPECT_FALSE(request->picture());

  client->poll();
  ASSERT_TRUE(request->done());
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->status(), 200);
  ASSERT_TRUE(request->picture());
  EXPECT_EQ(request->picture()->width, 3);
  EXPECT_EQ(request->picture()->height, 2);
  EXPECT_EQ(request->picture()->rgba, picture_.rgba);
}

TEST_F(CurlLoopbackTest, RedirectIsFollowed) {
  auto client = makeClient();
  auto request = client->get(url("/moved"));
  ASSERT_TRUE(pollUntilDone(*client, *request));
  // The status is that of the page the redirect leads to, not of the redirect itself.
  EXPECT_EQ(request->status(), 200);
  EXPECT_TRUE(request->picture());
}

TEST_F(CurlLoopbackTest, NotFoundIsAnErrorThatKeepsTheBody) {
  auto client = makeClient();
  auto request = client->get(url("/missing"));
  ASSERT_TRUE(pollUntilDone(*client, *request));
  EXPECT_EQ(request->status(), 404);
  EXPECT_EQ(request->error(), "HTTP 404");
  EXPECT_EQ(request->body(), "no such reel");
}

TEST_F(CurlLoopbackTest, SlowServerHitsTheClientTimeOut) {
  // The client gives up after 200 ms, far below the 3 seconds for which the handler may hold its
  // reply.
  auto client = makeClient(200ms);
  auto request = client->get(url("/slow"));
  ASSERT_TRUE(pollUntilDone(*client, *request));
  EXPECT_NE(request->error().find("Timeout"), std::string::npos) << request->error();
  EXPECT_TRUE(request->body().empty());
}

TEST_F(CurlLoopbackTest, DestroyingTheClientAbortsATransferInFlight) {
  // The 30 second limit keeps a timeout from being what ends the request, so the error must come
  // from the abort.
  auto client = makeClient(30s);
  auto request = client->get(url("/slow"));
  // Without this wait the client could be destroyed before the request reached the server, and no
  // running transfer would be tested.
  ASSERT_TRUE(waitSlowEntered());
  client.reset();
  // Without the abort the destructor would wait for the server's "late" reply.
  EXPECT_TRUE(request->done());
  EXPECT_FALSE(request->error().empty());
  EXPECT_TRUE(request->body().empty());
}

// A socket bound but not listening refuses connections and keeps its port
// from being taken by anyone else during the test.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address asks for port 0, so the system picks a free one and getsockname reads it
    // back. If a step fails, port_ stays 0, which the test asserts against.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
  }
  ~ClosedPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(CurlTransportErrors, ConnectionRefusedGivesEmptyBodyAndError) {
  ClosedPort closed;
  ASSERT_GT(closed.port(), 0);
  HttpClient client(std::make_unique<CurlTransport>(), 2s);
  auto request = client.get("http://127.0.0.1:" + std::to_string(closed.port()) + "/");
  ASSERT_TRUE(pollUntilDone(client, *request));
  EXPECT_FALSE(request->error().empty());
  EXPECT_TRUE(request->body().empty());
  // The status stays 0 because no HTTP reply was ever received.
  EXPECT_EQ(request->status(), 0);
}

class CurlFileTest : public ::testing::Test {
 protected:

  // Must come before dir_, which refers to the path it holds.
  TempDir temp_;
  const std::filesystem::path& dir_ = temp_.path();
  HttpClient client_{std::make_unique<CurlTransport>(), 2s};
};

TEST_F(CurlFileTest, ReadsLocalFileBytes) {
  // The length is given because the text contains a zero byte: 10 letters and spaces, then three
  // single bytes, make 13. Without it the string would end after "strip".
  const std::string content("reel strip\0\xff\n", 13);
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the client reads it.
  std::ofstream(dir_ / "strip.bin", std::ios::binary) << content;
  auto request = client_.get("file://" + (dir_ / "strip.bin").string());
  ASSERT_TRUE(pollUntilDone(client_, *request));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->body(), content);
}

TEST_F(CurlFileTest, MissingFileIsAnError) {
  auto request = client_.get("file://" + (dir_ / "absent.bin").string());
  ASSERT_TRUE(pollUntilDone(client_, *request));
  EXPECT_FALSE(request->error().empty());
  EXPECT_TRUE(request->body().empty());
}

}  // namespace
}  // namespace platform
