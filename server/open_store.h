#pragma once

#include <memory>
#include <string>

#include "server/store.h"

namespace server {

// Opens the store a URL names, with up to `connections` connections at once:
//   sqlite:PATH             a SQLite file (made with its folder when missing)
//   postgresql://…          a PostgreSQL database, in libpq's URL form (postgres:// too)
// Returns nullptr with the reason in `error` when the URL is of neither kind or the
// database cannot be opened.
std::unique_ptr<Store> openStore(const std::string& url, size_t connections,
                                 std::string& error);

}  // namespace server
