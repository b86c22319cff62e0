/*
 * Supplies the server's settings with derived defaults, checks them, and gathers the machine names
 * from a folder of JSON files. Problems are reported as text rather than thrown, with an empty
 * text meaning none.
 */
#include "server/server_config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include "server/form_values.h"
#include "slot/pay_data.h"

namespace server {

int64_t largestSpinContribution() {
  const double highestTotalBet =
      static_cast<double>(game::PayData::betline.back()) * game::PayData::lineCount;
  // 0.1f widened to double lies slightly above a tenth, so a total bet of 1000 gives 100.0000015
  // and is cut to 100.
  return static_cast<int64_t>(std::trunc(highestTotalBet * static_cast<double>(0.1f)));
}

int64_t systemMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

bool servesGame(const ServerConfig& config, std::string_view game) {
  return std::find(config.games.begin(), config.games.end(), game) != config.games.end();
}

// Answers with the first problem found. The order matters for the pool: once the seed is known not
// to be negative, a cap at or above it cannot be negative either.
std::string configProblem(const ServerConfig& c) {
  // Pools are sent to the game as numbers it reads into doubles: keep them exact there.
  constexpr int64_t kLargestPool = 1'000'000'000'000'000;
  if (c.games.empty()) return "no machines to serve";
  for (const auto& g : c.games)
    if (!isGameId(g)) return "not a machine name: \"" + g + "\"";
  if (c.jackpotSeed < 0) return "the jackpot seed is negative";
  if (c.jackpotCap < c.jackpotSeed) return "the jackpot cap is below the seed";
  if (c.jackpotCap > kLargestPool) return "the jackpot cap is above 10^15";
  if (c.maxContribution < 0) return "the largest contribution is negative";
  if (c.claimWindowSeconds < 1) return "the claim window is under a second";
  if (c.boardSize < 1 || c.boardSize > 99) return "the board size is not within 1 to 99";
  if (c.threads < 1 || c.threads > 1024) return "the thread count is not within 1 to 1024";
  if (c.uploadLimit < 1024 || c.uploadLimit > 64u * 1024 * 1024)
    return "the upload limit is not within 1 KiB to 64 MiB";
  // Written as negated comparisons so that NaN, which compares false with everything, is refused
  // too.
  if (!(c.rateLimit >= 0) || !(c.rateBurst >= 1)) return "the rate limit is negative";
  if (c.keepAliveSeconds < 1) return "the keep-alive time is under a second";
  if (!c.clock) return "no clock";
  return "";
}

std::vector<std::string> gameIdsFromMachineFiles(const std::filesystem::path& folder,
                                                 std::string& error) {
  std::vector<std::string> ids;
  std::error_code ec;
  // With the error code, a folder that is missing or unreadable comes back as a message instead of
  // an exception.
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    error = "cannot read " + folder.string() + ": " + ec.message();
    return {};
  }
  for (const auto& entry : it) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // The last argument turns exceptions off: broken JSON, or a file that could not be opened,
    // gives a discarded value, which the next test reports.
    const auto data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.is_object() || !data.contains("gameID") ||
        !data["gameID"].is_string()) {
      error = entry.path().string() + " has no gameID";
      // One bad file drops the names gathered so far, so a caller never gets a partial list from
      // here.
      return {};
    }
    ids.push_back(data["gameID"].get<std::string>());
  }
  std::sort(ids.begin(), ids.end());
  // unique removes only neighbours that are equal, which is why the sort comes first. Two files
  // naming the same machine yield one entry.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  if (ids.empty()) error = "no machine files in " + folder.string();
  return ids;
}

}  // namespace server
