#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

// The avatar a profile shows: a built-in picture (0 and up), none, or the picture the device
// uploaded last (served under that upload's key).
inline constexpr int32_t kNoAvatar = -1;
inline constexpr int32_t kUploadedAvatar = -2;

// One player's profile on one machine, as the game reports it with every ranking request.
struct Profile {
  std::string game;
  std::string device;
  std::string name;
  int64_t exp = 0;
  int32_t level = 1;
  double credit = 0;
  int32_t avatar = kNoAvatar;
};

// One leaderboard row as the store knows it; the ranking answer decides what of it leaves.
struct BoardRow {
  std::string device;
  std::string publicId;
  std::string name;
  int64_t exp = 0;
  int32_t level = 1;
  double credit = 0;
  int32_t avatar = kNoAvatar;
  std::string avatarKey;  // empty when the device has no uploaded picture
  int64_t rank = 0;
};

// A store that cannot do its work (unreachable, broken, full). The routes answer 503 and
// never pass the text on; it is for the server's own log.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Everything the game server keeps. Each call is one transaction, safe to call from many
// threads at once. Times are microseconds since the Unix epoch, from the caller's clock.
class Store {
 public:
  virtual ~Store() = default;

  // Creates the schema if missing and a pool at `seed` for each game that has none.
  virtual void prepare(const std::vector<std::string>& games, int64_t seed) = 0;

  // Stores or refreshes the profile; a device seen for the first time gets its public id.
  virtual void saveProfile(const Profile& profile, int64_t now) = 0;
  // The first `size` rows of the machine's leaderboard, ranked 1, 2, …, followed by the
  // device's own row with its true rank when it is not among them.
  virtual std::vector<BoardRow> board(const std::string& game, const std::string& device,
                                      int size) = 0;

  // Keeps `jpeg` as the device's picture under a fresh key, which it returns; the
  // previous picture and its key are gone.
  virtual std::string saveAvatar(const std::string& device, const std::string& jpeg,
                                 int64_t now) = 0;
  virtual std::optional<std::string> avatar(const std::string& key) = 0;

  // The pool's amount now.
  virtual int64_t pool(const std::string& game) = 0;
  // Adds `add` (never past `cap`) and notes that `client` contributed at `now`; returns
  // the pool after the addition.
  virtual int64_t contribute(const std::string& game, const std::string& client, int64_t add,
                             int64_t cap, int64_t now) = 0;
  // When `client` contributed at or after `since` and has not claimed since, pays out the
  // whole pool and resets it to `seed` in one step; otherwise pays 0 and changes nothing.
  virtual int64_t claim(const std::string& game, const std::string& client, int64_t seed,
                        int64_t since) = 0;
  // Drops contribution notes older than `before`, which can no longer back a claim.
  virtual void forgetContributionsBefore(int64_t before) = 0;

  // Every stored row as text in a fixed order (pictures by size and checksum): for
  // comparing two states of the store and for a quick look at it.
  virtual std::string snapshot() = 0;
  // Whether the store answers at all.
  virtual bool healthy() = 0;
};

}  // namespace server
