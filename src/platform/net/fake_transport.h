#pragma once

#include "platform/net/http_transport.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Stand-in transport for tests and offline runs: answers from canned results
// by URL (or from a handler) and records every request it was given.
class FakeTransport : public HttpTransport {
 public:
  using Handler = std::function<HttpResult(const HttpRequestSpec&)>;

  FakeTransport() = default;
  // The handler answers URLs without a canned result; it may run on several
  // worker threads at once.
  explicit FakeTransport(Handler handler) : handler_(std::move(handler)) {}

  void setResponse(std::string url, HttpResult result);
  // Copies, so a test may read while workers are still sending.
  std::vector<HttpRequestSpec> received() const;

  // Unknown URLs without a handler answer 404 like a real server would.
  HttpResult perform(const HttpRequestSpec& req, std::chrono::milliseconds timeout) override;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, HttpResult, std::less<>> canned_;
  Handler handler_;
  std::vector<HttpRequestSpec> received_;
};

}  // namespace platform
