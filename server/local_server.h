#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "server/game_server.h"

namespace server {

// The game server as the game runs it for its own player: on 127.0.0.1 at a free port,
// with its SQLite file server.sqlite in the game's data folder, serving `games`. Returns
// nullptr with a one-line reason in `error` when it cannot start; the game then plays
// offline. Destroying it waits for the last request under way and closes the file.
std::unique_ptr<GameServer> startLocalServer(const std::filesystem::path& dataDir,
                                             std::vector<std::string> games,
                                             std::string& error);

}  // namespace server
