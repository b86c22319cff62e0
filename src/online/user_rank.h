#pragma once

#include <cstdint>
#include <string>

namespace game {

// One leaderboard row as the game server sends it. The texts are shown exactly as received;
// the game formats none of them. `Rank` is "1" for the leader and is read as a number only
// to decide whether a row belongs in the list.
struct UserRank {
  std::string User;    // the row player's id: the device id in the player's own row only
  std::string Name;
  std::string EXP;
  int32_t Level = 0;
  std::string Rank;
  std::string Credit;
  std::string Avatar;  // a built-in picture's index, "-1" for none, or an uploaded picture's key
};

}  // namespace game
