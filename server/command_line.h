#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "server/server_config.h"

namespace server {

// What `slots-server` was asked to do.
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string storeUrl;  // sqlite:<data folder>/server.sqlite unless --store says otherwise
  ServerConfig config;
  bool help = false;
};

struct ParsedServerOptions {
  ServerOptions options;
  std::string error;  // empty when the command line was good
};

// Reads the arguments after the program name. `machinesDir` holds the machine files whose
// gameIDs are served unless --games names them; `dataDir` is where the default store lives.
ParsedServerOptions parseServerOptions(std::span<const std::string> args,
                                       const std::filesystem::path& machinesDir,
                                       const std::filesystem::path& dataDir);
std::string serverUsage();

}  // namespace server
