// Reading the wrapped lists of the game server into rows.
#include "online/json_helper.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/storage/json.h"

namespace game {

namespace {

// A missing field falls back to empty text, or 0 for Level, so an incomplete row is still kept.
UserRank rowFrom(const platform::Json& item) {
  using platform::jsonValue;
  UserRank row;
  row.User = jsonValue(item, "User", "");
  row.Name = jsonValue(item, "Name", "");
  row.EXP = jsonValue(item, "EXP", "");
  row.Level = jsonValue<int32_t>(item, "Level", 0);
  row.Rank = jsonValue(item, "Rank", "");
  row.Credit = jsonValue(item, "Credit", "");
  row.Avatar = jsonValue(item, "Avatar", "");
  return row;
}

}  // namespace

// Gives nullopt unless the text is an object holding an "Items" array. An empty array gives an
// empty vector, so a caller can tell an empty board from an unreadable answer.
template <>
std::optional<std::vector<UserRank>> JsonHelper::FromJson<UserRank>(std::string_view text) {
  try {
    const std::optional<platform::Json> parsed = platform::parseJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto items = parsed->find("Items");
    if (items == parsed->end() || !items->is_array()) return std::nullopt;
    std::vector<UserRank> rows;
    // Bounds both the reservation and the loop; entries past kMaxItems are dropped. Skipped
    // non-objects count too: three entries with one junk give two rows.
    const std::size_t count = std::min(items->size(), kMaxItems);
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const platform::Json& item = (*items)[i];
      if (item.is_object()) rows.push_back(rowFrom(item));
    }
    return rows;
  } catch (...) {
    // Out of memory on a monstrous body is as unreadable as junk.
    return std::nullopt;
  }
}

}  // namespace game
