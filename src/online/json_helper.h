#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "online/user_rank.h"

namespace game {

// Reads the game server's lists, which come wrapped in one object: {"Items": [ ... ]}. The
// body must be that object itself; a bare array, an error page, an empty body or an object
// without an "Items" array gives nullopt, while an "Items" array that is empty gives an empty
// list, so a caller can tell "nothing readable" from "no rows". Never throws.
class JsonHelper {
 public:
  // Elements of "Items" past this many are not read: a board never needs more, and a huge
  // answer must not build a huge list.
  static constexpr std::size_t kMaxItems = 100;

  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view text);
};

// Leaderboard rows. A member that is missing or of another JSON type reads as empty text
// (Level: 0); an element of "Items" that is not an object is no row and is skipped.
template <>
std::optional<std::vector<UserRank>> JsonHelper::FromJson<UserRank>(std::string_view text);

}  // namespace game
