#pragma once

#include <string>
#include <string_view>

namespace server {

// The longest name the leaderboard shows, in characters (code points).
inline constexpr size_t kMaxNameLength = 16;

// A name as the leaderboard keeps it: valid UTF-8 (broken sequences dropped), without
// control characters or the invisible marks that reorder text (bidirectional overrides,
// isolates and marks, line and paragraph separators), at most kMaxNameLength characters.
std::string cleanPlayerName(std::string_view raw);

}  // namespace server
