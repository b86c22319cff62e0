#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// The largest contribution one spin can make: a tenth of the highest total bet, computed
// the way the game computes its share (with the single-precision 0.1 it has always used),
// so a spin at the top bet is not refused for one coin.
int64_t largestSpinContribution();

// Microseconds since the Unix epoch.
using Clock = std::function<int64_t()>;
int64_t systemMicros();

// Everything the game server can be told. The defaults serve one machine's player as well
// as many players of a stand-alone server.
struct ServerConfig {
  // The machines the server answers for; any other machine's name is refused.
  std::vector<std::string> games;

  int64_t jackpotSeed = 10'000'000;      // a new or just-claimed pool starts here
  int64_t jackpotCap = 1'000'000'000;    // a pool never grows past this
  int64_t maxContribution = largestSpinContribution();
  int64_t claimWindowSeconds = 60;       // a claim needs a contribution this recent

  int boardSize = 10;                    // leading rows of a "getrank" answer
  int threads = 8;                       // requests served at once (one per open connection)
  size_t uploadLimit = 256 * 1024;       // bytes of one request body

  // Requests per second per client address after a burst; 0 turns the limit off.
  double rateLimit = 50;
  double rateBurst = 200;

  int keepAliveSeconds = 2;              // how long an idle connection keeps its thread

  Clock clock = systemMicros;
};

bool servesGame(const ServerConfig& config, std::string_view game);

// What is wrong with the configuration, or "" when nothing is.
std::string configProblem(const ServerConfig& config);

// The gameID of every machine file (*.json) in the folder, sorted; a file without one, or
// a folder that cannot be read, gives a message in `error`.
std::vector<std::string> gameIdsFromMachineFiles(const std::filesystem::path& folder,
                                                 std::string& error);

}  // namespace server
