#pragma once

#include "platform/http_transport.h"
#include "platform/image.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// State of one request as seen by the frame loop. Only HttpClient::poll()
// (and the client's destructor) change it, so readers on the frame thread
// need no locking and never see a half-published result.
class HttpRequest {
 public:
  explicit HttpRequest(HttpRequestSpec req) : details_(std::move(req)) {}

  bool done() const { return done_; }
  // True once done without a transfer failure or an HTTP status >= 400.
  bool ok() const { return done_ && error_.empty(); }
  const std::string& body() const { return body_; }
  const std::string& error() const { return error_; }
  long status() const { return status_; }
  // The body decoded when it is a PNG or JPEG and the request succeeded.
  const std::optional<Image>& picture() const { return picture_; }
  const HttpRequestSpec& details() const { return details_; }

 private:
  friend class HttpClient;

  HttpRequestSpec details_;
  bool done_ = false;
  long status_ = 0;
  std::string body_;
  std::string error_;
  std::optional<Image> picture_;
};

class HttpClient {
 public:
  explicit HttpClient(std::unique_ptr<HttpTransport> transport,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10), int workers = 2);
  // Stops the transport, joins the workers and marks requests that never ran
  // as failed ("cancelled"), so nobody waits on them forever.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpRequest> get(std::string url);
  std::shared_ptr<HttpRequest> postForm(std::string url, HttpFields fields);
  std::shared_ptr<HttpRequest> postMultipart(std::string url, HttpFields fields, HttpFilePart file);
  std::shared_ptr<HttpRequest> send(HttpRequestSpec req);

  // Call once per frame on the frame loop thread: publishes finished requests.
  void poll();
  // Requests submitted since the previous call, in submission order.
  std::vector<HttpRequestSpec> takeSentLog();
  // Requests submitted but not yet published by poll().
  std::size_t pending() const;
  // Blocks until every submitted request has finished on the workers (not yet
  // published) or the limit passes; returns whether it got idle.
  bool waitIdleForTests(std::chrono::milliseconds limit);

 private:
  struct Finished {
    std::shared_ptr<HttpRequest> request;
    HttpResult result;
    std::optional<Image> picture;
  };

  void workerLoop();
  Finished run(std::shared_ptr<HttpRequest> request);
  static void publish(Finished& finished);

  std::unique_ptr<HttpTransport> transport_;
  std::chrono::milliseconds timeout_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<HttpRequest>> queue_;
  std::vector<Finished> finished_;
  std::vector<HttpRequestSpec> sentLog_;
  std::size_t running_ = 0;
  std::size_t unpublished_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace platform
