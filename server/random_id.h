#pragma once

#include <string>
#include <string_view>

namespace server {

// 24 lowercase hex digits from the system's secure random source: public ids and avatar
// keys, which must not be guessable from anything a client knows.
std::string randomId();
bool isRandomId(std::string_view text);

}  // namespace server
