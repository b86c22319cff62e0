#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The command line of the game program.
struct Options {
  std::optional<std::string> dataDir;
  std::optional<uint64_t> seed;
  // The game server's base address, checked to be http(s):// and ending in "/". Neither it
  // nor offline: the game runs its own server in-process.
  std::optional<std::string> server;
  bool offline = false;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool headless = false;
  bool noAds = false;  // no banners or interstitials this run
  std::optional<std::string> scriptFile;  // "-" reads standard input
  std::optional<std::string> doCommands;
  std::optional<std::string> scene;
  // An SDL render driver for the window ("software", "opengl", ...); unset lets it choose.
  std::optional<std::string> renderer;
  bool stats = false;  // frame figures on stderr at exit
  bool version = false;
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
const char* usage();

}  // namespace app
