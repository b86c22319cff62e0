/*
 * Carries out one blocking HTTP request per call, each on a curl handle of its own. The options
 * are set first, then the body by kind of request, and after the transfer the status, body or
 * error is gathered into the result. The abort flag is checked before starting and polled by curl
 * during the transfer, so another thread can end a request that is under way.
 */
#include "platform/net/curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace platform {

namespace {

void initCurlOnce() {
  // curl_global_init is not thread-safe on every build; doing it once here
  // keeps it away from the worker threads.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A server that keeps sending is cut off past the body limit (curl then fails the transfer),
// so a broken or hostile answer never fills the memory.
size_t appendBody(char* data, size_t size, size_t count, void* context) {
  auto* body = static_cast<std::string*>(context);
  if (body->size() + size * count > kMaxHttpBodyBytes) return 0;
  body->append(data, size * count);
  return size * count;
}

// An unreachable server is given up on quickly; the total time-out covers slow answers.
constexpr long kConnectTimeoutMs = 3000;

// Curl calls this during the transfer, and a non-zero return makes it stop with an error.
int checkAbort(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(context)->load() ? 1 : 0;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

// Curl allocates the escaped text, so it must go back through curl_free. A failure gives an empty
// string, just as empty input does.
std::string escape(CURL* easy, const std::string& text) {
  char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
  if (!escaped) return {};
  std::string out(escaped);
  curl_free(escaped);
  return out;
}

// Names and values are escaped one by one, so an '&' or '=' inside them cannot split a pair: the
// field "a b" with value "c&d" becomes "a%20b=c%26d".
std::string formBody(CURL* easy, const HttpFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += escape(easy, name);
    body += '=';
    body += escape(easy, value);
  }
  return body;
}

// The caller owns the result and must free it. Curl copies the data given with an explicit size,
// so values may contain zero bytes.
curl_mime* buildMime(CURL* easy, const HttpRequestSpec& req) {
  curl_mime* mime = curl_mime_init(easy);
  for (const auto& [name, value] : req.fields) {
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, name.c_str());
    curl_mime_data(part, value.data(), value.size());
  }
  if (req.file) {
    const HttpFilePart& file = *req.file;
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, file.field.c_str());
    curl_mime_filename(part, file.fileName.c_str());
    curl_mime_type(part, file.mimeType.empty() ? "application/octet-stream" : file.mimeType.c_str());
    curl_mime_data(part, reinterpret_cast<const char*>(file.data.data()), file.data.size());
  }
  return mime;
}

}  // namespace

CurlTransport::CurlTransport() { initCurlOnce(); }

HttpResult CurlTransport::perform(const HttpRequestSpec& req, std::chrono::milliseconds timeout) {
  if (aborted_) return {0, "", "aborted"};
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return {0, "", "curl_easy_init failed"};
  CURL* h = easy.get();

  HttpResult result;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Curl takes a time-out of 0 as no limit, so zero and negative values become 1 ms.
  const long timeoutMs = std::max<long>(1, static_cast<long>(timeout.count()));

  curl_easy_setopt(h, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A redirect may lead only to http or https, although the request's own URL may also name a
  // local file.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  // Signals are unsafe with worker threads; time-outs then rely on curl's own timers.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  // A total of 1000 ms also limits connecting to 1000 ms, while 10000 ms leaves connecting at
  // 3000.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, kConnectTimeoutMs));
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &result.body);
  // Progress calls are off by default; without this line checkAbort would never run.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, checkAbort);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &aborted_);

  // Curl reads POSTFIELDS in place without copying, so this string must outlive the switch and
  // stay unchanged until the transfer ends.
  std::string postBody;
  std::unique_ptr<curl_mime, MimeDeleter> mime;
  switch (req.kind) {
    case HttpRequestSpec::Kind::Get:
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
      break;
    case HttpRequestSpec::Kind::PostForm:
      postBody = formBody(h, req.fields);
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size()));
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody.c_str());
      break;
    case HttpRequestSpec::Kind::PostMultipart:
      mime.reset(buildMime(h, req));
      curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
      break;
  }

  const CURLcode code = curl_easy_perform(h);
  // Read on failure too: a transfer cut off after the headers still reports its status beside the
  // error.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
  // An HTTP error such as 404 still counts as a completed transfer here: it keeps its body and
  // leaves `error` unset, so callers must look at the status as well.
  if (code != CURLE_OK) {
    // Drops a partly received body so that it cannot pass for a whole answer.
    result.body.clear();
    result.error = curl_easy_strerror(code);
    if (errorBuffer[0] != '\0') result.error += std::string(": ") + errorBuffer;
  }
  return result;
}

}  // namespace platform
