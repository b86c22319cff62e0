#pragma once

#include <string>

#include "server/form_values.h"
#include "server/reply.h"
#include "server/server_config.h"
#include "server/store.h"

namespace server {

// "Control.php": every request stores the player's profile on that machine; "getrank" also
// answers the leaderboard as {"Items":[…]}. A bad field is refused with 400 before anything
// is stored.
Reply rankingRequest(const Form& form, Store& store, const ServerConfig& config);

// The answer's JSON for these rows seen by `device`: only the device's own row carries
// the device id; every other row is known by its public id.
std::string boardJson(const std::vector<BoardRow>& rows, const std::string& device);

}  // namespace server
