#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server {

// What a route answers, before it goes on the wire.
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
};

// A short plain answer; error texts name the problem in a few words and never carry
// anything from inside the server.
inline Reply textReply(int status, std::string body) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

}  // namespace server
