#pragma once

#include <optional>

#include "platform/time/calendar.h"

namespace platform {
class SettingsStore;
}

namespace game {

// What the settings keep of the daily calendar: the local date of the last claim and the
// streak day it paid (1 to the calendar's length). Nothing claimed yet is no date and day 0.
struct DailyClaimRecord {
  std::optional<platform::LocalDate> lastClaim;
  int streak = 0;

  static constexpr const char* kLastClaimKey = "dailyLastClaim";  // text, "YYYY-MM-DD"
  static constexpr const char* kStreakKey = "dailyStreak";        // integer

  // An unreadable date or a day outside the calendar reads as nothing claimed.
  static DailyClaimRecord read(const platform::SettingsStore& settings, int days);
  // Writes both keys; the caller saves.
  void write(platform::SettingsStore& settings) const;
};

// Where the player stands on `today`: the streak day the calendar shows (1 to `days`) and
// whether its reward may be claimed now.
struct DailyStanding {
  int day = 1;
  bool claimable = true;

  bool operator==(const DailyStanding&) const = default;
};

// The streak rule. The day after a claim is the next streak day, and the day after the last
// one starts again at day 1; a day missed in between also starts again at day 1. On the
// date of the last claim, or on any date before it (a clock set back), the last claim's day
// stands and nothing can be claimed: turning the clock back and forth never pays twice, and
// the streak goes on once the clock passes the last claim again.
DailyStanding dailyStanding(const DailyClaimRecord& record, platform::LocalDate today, int days);

}  // namespace game
