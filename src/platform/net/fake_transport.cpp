#include "platform/net/fake_transport.h"

namespace platform {

void FakeTransport::setResponse(std::string url, HttpResult result) {
  std::lock_guard lock(mutex_);
  canned_[std::move(url)] = std::move(result);
}

std::vector<HttpRequestSpec> FakeTransport::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

HttpResult FakeTransport::perform(const HttpRequestSpec& req, std::chrono::milliseconds) {
  {
    std::lock_guard lock(mutex_);
    received_.push_back(req);
    if (const auto it = canned_.find(req.url); it != canned_.end()) return it->second;
  }
  // Called unlocked so a slow or blocking handler does not stall other workers.
  if (handler_) return handler_(req);
  return {404, "not found", ""};
}

}  // namespace platform
