/*
 * Validates a jackpot form completely before touching the store, then makes exactly one store
 * call: a claim, a contribution or a plain read. The number that call returns becomes the body of
 * the reply.
 */
#include "server/jackpot_service.h"

namespace server {

Reply jackpotRequest(const Form& form, Store& store, const ServerConfig& config,
                     const std::string& client) {
  const auto game = single(form, "name");
  if (!game || !servesGame(config, *game)) return textReply(400, "Unknown game");
  const auto addText = single(form, "add");
  // A missing "add" and one outside the range end in the same refusal.
  const auto add = addText ? parseWhole(*addText, 0, config.maxContribution) : std::nullopt;
  if (!add) return textReply(400, "Number out of range");
  const auto flag = single(form, "isJackpot");
  if (!flag || (*flag != "True" && *flag != "False")) return textReply(400, "Bad flag");
  const bool isClaim = *flag == "True";
  // A claim that also paid in would need no earlier contribution to win.
  if (isClaim && *add != 0) return textReply(400, "Number out of range");

  const std::string pool(*game);
  const int64_t now = config.clock();
  int64_t answer = 0;
  if (isClaim) {
    // The clock counts microseconds: a window of 60 seconds puts the cutoff 60,000,000 before now.
    answer = store.claim(pool, client, config.jackpotSeed,
                         now - config.claimWindowSeconds * 1'000'000);
  } else if (*add > 0) {
    answer = store.contribute(pool, client, *add, config.jackpotCap, now);
  } else {
    // Adding 0 without claiming just reads the pool.
    answer = store.pool(pool);
  }
  return textReply(200, std::to_string(answer));
}

}  // namespace server
