#pragma once

#include "platform/net/http_transport.h"

#include <atomic>

namespace platform {

// libcurl-backed transport for http(s):// and file:// URLs. Each perform()
// uses its own easy handle, so several workers may share one instance.
class CurlTransport : public HttpTransport {
 public:
  CurlTransport();

  HttpResult perform(const HttpRequestSpec& req, std::chrono::milliseconds timeout) override;
  void abort() override { aborted_ = true; }

 private:
  std::atomic<bool> aborted_{false};
};

}  // namespace platform
