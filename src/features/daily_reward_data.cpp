/*
 * Turns the calendar's JSON file into a list of days, checking it along the way. loadDailyRewards
 * parses the whole text, checks the list's shape and length, then walks the entries, with text
 * fetching each required string. A failed check ends in fail, which throws, so the caller gets a
 * complete list or none.
 */
#include "features/daily_reward_data.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/storage/json.h"

namespace game {

namespace {

// A calendar longer than a month is not a daily calendar any more.
constexpr size_t kMostDays = 31;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error("daily rewards " + file.string() + ": " + what);
}

// The fallback is an empty string, so a missing key and an empty text end in the same error.
std::string text(const platform::Json& day, const char* key, const std::filesystem::path& file,
                 const std::string& where) {
  const std::string value = platform::jsonValue(day, key, "");
  if (value.empty()) fail(file, where + " has no \"" + key + "\" text");
  return value;
}

}  // namespace

std::vector<DailyDay> loadDailyRewards(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) fail(file, "cannot be read");
  std::stringstream buf;
  buf << in.rdbuf();
  const auto json = platform::parseJson(buf.str());
  if (!json || !json->is_object()) fail(file, "is not a JSON object");
  const auto days = json->find("days");
  if (days == json->end() || !days->is_array() || days->empty()) fail(file, "has no \"days\" list");
  if (days->size() > kMostDays) fail(file, "has more than " + std::to_string(kMostDays) + " days");

  std::vector<DailyDay> out;
  for (size_t i = 0; i < days->size(); ++i) {
    const platform::Json& d = (*days)[i];
    // Counted from 1 for the messages: the entry at i = 0 is reported as "day 1".
    const std::string where = "day " + std::to_string(i + 1);
    if (!d.is_object()) fail(file, where + " is not an object");
    DailyDay day;
    day.reward.Name = text(d, "name", file, where);
    // jsonValue gives the fallback for fractions, texts and values outside 32 bits.
    constexpr int64_t kNone = -1;
    // The fallback of -1 lies outside the accepted range, so an unusable value fails the test
    // below while a genuine 0 passes.
    const int64_t reward = platform::jsonValue<int64_t>(d, "reward", kNone);
    if (reward < 0 || reward > std::numeric_limits<int32_t>::max())
      fail(file, where + " needs a \"reward\" of whole coins from 0 to 2147483647");
    day.reward.Reward = static_cast<int32_t>(reward);
    day.picture = text(d, "picture", file, where);
    day.countPicture = text(d, "count", file, where);
    out.push_back(std::move(day));
  }
  return out;
}

}  // namespace game
