/*
 * Keeps the last claim's date and streak day in the settings, and works out from them and today's
 * date which day stands and whether it can be claimed.
 */
#include "features/daily_reward_streak.h"

#include "platform/storage/settings_store.h"

namespace game {

DailyClaimRecord DailyClaimRecord::read(const platform::SettingsStore& settings, int days) {
  DailyClaimRecord r;
  r.lastClaim = platform::parseLocalDate(settings.getString(kLastClaimKey));
  r.streak = settings.getInt(kStreakKey, 0);
  if (!r.lastClaim || r.streak < 1 || r.streak > days) return {};
  return r;
}

void DailyClaimRecord::write(platform::SettingsStore& settings) const {
  settings.setString(kLastClaimKey, lastClaim ? platform::formatLocalDate(*lastClaim) : "");
  settings.setInt(kStreakKey, streak);
}

DailyStanding dailyStanding(const DailyClaimRecord& record, platform::LocalDate today, int days) {
  // With days at 0 this test catches every streak, so the remainder below never divides by zero.
  if (!record.lastClaim || record.streak < 1 || record.streak > days) return {1, true};
  const int64_t since = platform::dayNumber(today) - platform::dayNumber(*record.lastClaim);
  if (since <= 0) return {record.streak, false};
  // In a 7-day calendar, streak 3 gives 3 % 7 + 1 = 4, and streak 7 gives 0 + 1 = 1.
  if (since == 1) return {record.streak % days + 1, true};
  return {1, true};
}

}  // namespace game
