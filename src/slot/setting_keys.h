#pragma once

#include <array>
#include <string_view>

namespace game {

// Settings the game keeps as text even when they hold digits (the balance, experience, the
// avatar's key), so a script's `setting mm 30000` writes what the game reads.
inline constexpr std::array<std::string_view, 5> kTextSettings{"mm", "playerEXP", "playerCurEXP",
                                                               "playerName", "playerAvatar"};

inline bool isTextSetting(std::string_view key) {
  for (auto k : kTextSettings)
    if (k == key) return true;
  return false;
}

}  // namespace game
