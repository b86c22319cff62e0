#pragma once

#include <memory>
#include <string>

#include "server/server_config.h"
#include "server/store.h"

namespace server {

// The game server: the leaderboards, the jackpot pools and the avatars of the known
// machines, over HTTP on one address. It serves from its own threads until it is stopped,
// so a program (the game itself, or slots-server) embeds it by making one, starting it
// and keeping it until it is done:
//
//   auto store = server::openStore("sqlite:" + path, config.threads, error);
//   server::GameServer server(config, std::move(store));
//   if (server.start("127.0.0.1", 0, &error)) talkTo(server.baseUrl());
//
// (startLocalServer in local_server.h does exactly that for the game's own player.)
//
// Routes (all relative to the base address): POST Control.php, POST uploadPNG.php,
// POST jackpot.php, GET avatars/<game>/<key>.jpg and GET health.
class GameServer {
 public:
  GameServer(ServerConfig config, std::unique_ptr<Store> store);
  ~GameServer();  // stops it
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Prepares the store and listens on host:port (port 0 picks a free one). False, with the
  // reason in `error`, when the configuration, the store or the address is unusable.
  [[nodiscard]] bool start(const std::string& host, int port, std::string* error = nullptr);
  // Stops taking connections and returns once every request under way has been answered
  // and its connection closed. Does nothing when not running.
  void stop();

  bool running() const;
  int port() const;
  // "http://HOST:PORT/": what the game uses as its server base address.
  std::string baseUrl() const;

  Store& store();
  const ServerConfig& config() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server
