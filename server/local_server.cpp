#include "server/local_server.h"

#include "server/open_store.h"

namespace server {

std::unique_ptr<GameServer> startLocalServer(const std::filesystem::path& dataDir,
                                             std::vector<std::string> games,
                                             std::string& error) {
  ServerConfig config;
  config.games = std::move(games);
  // One player needs few threads: the game opens a connection per request and closes it.
  config.threads = 8;
  auto store = openStore("sqlite:" + (dataDir / "server.sqlite").string(),
                         static_cast<size_t>(config.threads), error);
  if (!store) return nullptr;
  auto gameServer = std::make_unique<GameServer>(std::move(config), std::move(store));
  if (!gameServer->start("127.0.0.1", 0, &error)) return nullptr;
  return gameServer;
}

}  // namespace server
