#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The largest answer body the game accepts; a transport may stop reading beyond it.
inline constexpr std::size_t kMaxHttpBodyBytes = 2u << 20;

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpFilePart {
  std::string field, fileName, mimeType;
  std::vector<uint8_t> data;
  bool operator==(const HttpFilePart&) const = default;
};

struct HttpRequestSpec {
  enum class Kind { Get, PostForm, PostMultipart };
  Kind kind = Kind::Get;
  std::string url;
  HttpFields fields;
  std::optional<HttpFilePart> file;
  bool operator==(const HttpRequestSpec&) const = default;
};

// status is 0 when no HTTP response arrived (network failure, file:// URLs).
// error is empty unless the transfer itself failed; HTTP error codes are left
// for HttpClient to judge so every transport behaves the same.
struct HttpResult {
  long status = 0;
  std::string body;
  std::string error;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Blocking; called on HttpClient's worker threads, possibly several at once.
  virtual HttpResult perform(const HttpRequestSpec& req, std::chrono::milliseconds timeout) = 0;
  // Asks transfers in progress to stop soon; the transport is not used afterwards.
  virtual void abort() {}
};

// Percent-encodes everything except RFC 3986 unreserved characters.
std::string urlEncode(std::string_view text);
// name=value pairs joined by '&', both sides percent-encoded.
std::string formEncode(const HttpFields& fields);

}  // namespace platform
