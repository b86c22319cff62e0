#pragma once

#include "platform/net/http_transport.h"
#include "platform/media/image.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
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

// Runs requests on worker threads and publishes their results on the frame loop. Answers are
// bounded: a body over kMaxBodyBytes fails the request, and a picture whose header claims a
// side over kMaxPictureSide is not decoded.
class HttpClient {
 public:
  static constexpr std::size_t kMaxBodyBytes = kMaxHttpBodyBytes;
  static constexpr int kMaxPictureSide = 4096;

  explicit HttpClient(std::unique_ptr<HttpTransport> transport,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10), int workers = 2);
  // Same as shutdown().
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpRequest> get(std::string url);
  std::shared_ptr<HttpRequest> postForm(std::string url, HttpFields fields);
  std::shared_ptr<HttpRequest> postMultipart(std::string url, HttpFields fields, HttpFilePart file);
  std::shared_ptr<HttpRequest> send(HttpRequestSpec req);

  // Call once per frame on the frame loop thread: publishes finished requests, then runs the
  // whenDone actions of those now done.
  void poll();
  // Runs `action` on the frame loop once `request` is published: at once if it already is,
  // otherwise from the poll() that publishes it. The client keeps the request and the action,
  // so it runs even when whoever started the request is gone (a jackpot claim whose scene has
  // closed is still paid into the stored balance). Actions run in the order they were given.
  void whenDone(std::shared_ptr<HttpRequest> request, std::function<void(const HttpRequest&)> action);
  // Waits (up to `limit` of real time) until the workers have finished every submitted request,
  // then publishes them as poll() does. Headless runs call it instead of poll() so the network
  // looks instantaneous on the virtual clock; returns whether everything had finished.
  bool settle(std::chrono::milliseconds limit);
  // Ends the client; the destructor calls it, and the engine calls it early, while the things
  // the actions use still exist. Stops taking queued requests, gives transfers already running
  // up to shutdownGrace to finish (a claim the server has paid is answered, not lost), then
  // aborts the transport and joins the workers. Finished requests are published and their
  // whenDone actions run; requests that never ran are marked failed ("cancelled") and their
  // actions are dropped, since nothing was sent for them. Safe to call twice.
  void shutdown();
  void setShutdownGrace(std::chrono::milliseconds grace) { shutdownGrace_ = grace; }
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
  void runDoneActions();

  struct DoneAction {
    std::shared_ptr<HttpRequest> request;
    std::function<void(const HttpRequest&)> action;
  };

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
  std::chrono::milliseconds shutdownGrace_ = std::chrono::seconds(2);
  bool shutDown_ = false;
  // Frame-loop only, like the published state of the requests.
  std::vector<DoneAction> doneActions_;
};

}  // namespace platform
