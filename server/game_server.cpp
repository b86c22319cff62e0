#include "server/game_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "server/avatar_service.h"
#include "server/jackpot_service.h"
#include "server/ranking_service.h"
#include "server/rate_limiter.h"

namespace server {
namespace {

constexpr size_t kRequestsPerConnection = 1000;
// httplib listens with a backlog of 5: a burst of new connections (a ranking panel fetching
// its avatars, players reconnecting together) would lose SYNs and wait a second each.
constexpr int kListenBacklog = 1024;
constexpr time_t kReadTimeoutSeconds = 5;
constexpr int64_t kForgetEveryMicros = 10LL * 60 * 1'000'000;

// Every field of a posted form, URL-encoded or multipart, by name; a part's file name and
// type are not looked at.
Form formOf(const httplib::Request& req) {
  Form form;
  for (const auto& [name, value] : req.params) form.emplace(name, value);
  for (const auto& [name, part] : req.files) form.emplace(name, part.content);
  return form;
}

void send(const Reply& reply, httplib::Response& res) {
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  res.set_content(reply.body, reply.contentType);
}

const char* statusText(int status) {
  switch (status) {
    case 400: return "Bad request";
    case 404: return "Not found";
    case 405: return "Method not allowed";
    case 413: return "Payload too large";
    case 414: return "URI too long";
    case 415: return "Unsupported media type";
    case 429: return "Too many requests";
    case 503: return "Service unavailable";
    default: return status >= 500 ? "Server error" : "Error";
  }
}

// httplib's server, with a deeper queue of connections waiting to be accepted.
class HttpServer : public httplib::Server {
 public:
  void deepenBacklog() { ::listen(svr_sock_, kListenBacklog); }
};

}  // namespace

struct GameServer::Impl {
  ServerConfig config;
  std::unique_ptr<Store> store;
  std::unique_ptr<RateLimiter> limiter;
  std::unique_ptr<HttpServer> http;
  std::thread listener;
  std::string host;
  int port = 0;
  std::atomic<int64_t> lastForget{0};

  std::atomic<int64_t> lastLogged{0};

  // Runs a route; a failing store answers 503 and goes to the log, not to the client.
  template <class Route>
  void guarded(httplib::Response& res, Route&& route) {
    try {
      send(route(), res);
    } catch (const StoreError& e) {
      log(std::string("store: ") + e.what());
      send(textReply(503, statusText(503)), res);
    } catch (const std::exception& e) {
      log(e.what());
      send(textReply(500, statusText(500)), res);
    }
  }

  // One line a second at most: a store that is down fails every request, and the log
  // needs to say so once, not thousands of times.
  void log(const std::string& line) {
    const int64_t now = systemMicros();
    int64_t last = lastLogged.load();
    if (now - last < 1'000'000 || !lastLogged.compare_exchange_strong(last, now)) return;
    std::cerr << "slots-server: " << line << '\n';
  }

  void forgetOldContributions() {
    const int64_t now = config.clock();
    int64_t last = lastForget.load();
    if (now - last < kForgetEveryMicros || !lastForget.compare_exchange_strong(last, now)) return;
    store->forgetContributionsBefore(now - config.claimWindowSeconds * 1'000'000);
  }

  void routes() {
    auto& s = *http;
    s.Post("/Control.php", [this](const httplib::Request& req, httplib::Response& res) {
      guarded(res, [&] { return rankingRequest(formOf(req), *store, config); });
    });
    s.Post("/jackpot.php", [this](const httplib::Request& req, httplib::Response& res) {
      guarded(res, [&] {
        Reply r = jackpotRequest(formOf(req), *store, config, req.remote_addr);
        forgetOldContributions();
        return r;
      });
    });
    s.Post("/uploadPNG.php", [this](const httplib::Request& req, httplib::Response& res) {
      guarded(res, [&] {
        if (!req.is_multipart_form_data()) return textReply(400, "Not a multipart form");
        return avatarUpload(formOf(req), *store, config);
      });
    });
    s.Get(R"(/avatars/([^/]+)/([^/]+)\.jpg)",
          [this](const httplib::Request& req, httplib::Response& res) {
            guarded(res, [&] { return avatarDownload(req.matches[1], req.matches[2], *store, config); });
          });
    s.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
      guarded(res, [&] { return store->healthy() ? textReply(200, "OK") : textReply(503, statusText(503)); });
    });

    if (limiter) {
      s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (limiter->allow(req.remote_addr, config.clock())) return httplib::Server::HandlerResponse::Unhandled;
        Reply r = textReply(429, statusText(429));
        r.headers.emplace_back("Retry-After", "1");
        send(r, res);
        return httplib::Server::HandlerResponse::Handled;
      });
    }
    // Whatever httplib itself refuses (no route, a body too large) gets a short text too.
    s.set_error_handler(httplib::Server::Handler([](const httplib::Request&, httplib::Response& res) {
      if (res.body.empty()) res.set_content(statusText(res.status), "text/plain; charset=utf-8");
    }));
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
      res.status = 500;
      res.set_content(statusText(500), "text/plain; charset=utf-8");
    });
  }
};

GameServer::GameServer(ServerConfig config, std::unique_ptr<Store> store)
    : impl_(std::make_unique<Impl>()) {
  impl_->config = std::move(config);
  impl_->store = std::move(store);
}

GameServer::~GameServer() { stop(); }

bool GameServer::start(const std::string& host, int port, std::string* error) {
  const auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (running()) return fail("already running");
  if (!impl_->store) return fail("no store");
  if (auto problem = configProblem(impl_->config); !problem.empty()) return fail(problem);
  try {
    impl_->store->prepare(impl_->config.games, impl_->config.jackpotSeed);
  } catch (const StoreError& e) {
    return fail(e.what());
  }

  const ServerConfig& c = impl_->config;
  impl_->limiter = c.rateLimit > 0 ? std::make_unique<RateLimiter>(c.rateLimit, c.rateBurst) : nullptr;
  impl_->http = std::make_unique<HttpServer>();
  auto& s = *impl_->http;
  const auto threads = static_cast<size_t>(c.threads);
  s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  s.set_payload_max_length(c.uploadLimit);
  s.set_keep_alive_max_count(kRequestsPerConnection);
  s.set_keep_alive_timeout(c.keepAliveSeconds);
  s.set_read_timeout(kReadTimeoutSeconds);
  s.set_write_timeout(kReadTimeoutSeconds);
  s.set_tcp_nodelay(true);
  // httplib would also set SO_REUSEPORT, which lets a second server share a port that is
  // taken instead of being refused.
  s.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  s.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
  impl_->routes();

  const int bound = port == 0 ? s.bind_to_any_port(host) : (s.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    impl_->http.reset();
    return fail("cannot listen on " + host + ":" + std::to_string(port));
  }
  s.deepenBacklog();
  impl_->host = host;
  impl_->port = bound;
  impl_->listener = std::thread([&s] { s.listen_after_bind(); });
  // stop() only reaches a server whose accept loop has begun.
  for (int i = 0; i < 5000 && !s.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void GameServer::stop() {
  if (!impl_->http) return;
  impl_->http->stop();
  if (impl_->listener.joinable()) impl_->listener.join();
  impl_->http.reset();
  impl_->port = 0;
}

bool GameServer::running() const { return impl_->http != nullptr; }

int GameServer::port() const { return impl_->port; }

std::string GameServer::baseUrl() const {
  const bool v6 = impl_->host.find(':') != std::string::npos;
  const std::string host = v6 ? "[" + impl_->host + "]" : impl_->host;
  return "http://" + host + ":" + std::to_string(impl_->port) + "/";
}

Store& GameServer::store() { return *impl_->store; }

const ServerConfig& GameServer::config() const { return impl_->config; }

}  // namespace server
