#pragma once

#include <string>

#include "server/form_values.h"
#include "server/reply.h"
#include "server/server_config.h"
#include "server/store.h"

namespace server {

// "jackpot.php": "add" coins go into the pool named by "name" and the answer is the pool
// after them; a claim ("isJackpot" "True") answers what it won. A claim wins only for a
// client that contributed to that pool within the claim window, once per contribution,
// and takes the whole pool in the same step that resets it to the seed.
Reply jackpotRequest(const Form& form, Store& store, const ServerConfig& config,
                     const std::string& client);

}  // namespace server
