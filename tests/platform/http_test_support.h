#pragma once

#include "platform/net/http.h"

#include <chrono>
#include <thread>

namespace platform::testing {

// Polls like the frame loop would, with a bound on iterations so a broken
// client fails the test instead of hanging it.
inline bool pollUntilDone(HttpClient& client, const HttpRequest& request, int maxPolls = 1000) {
  for (int i = 0; i < maxPolls && !request.done(); ++i) {
    client.poll();
    if (!request.done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return request.done();
}

}  // namespace platform::testing
