#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A day of the calendar as the player's clock names it, with no time of day and no zone.
struct LocalDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to the month's length

  auto operator<=>(const LocalDate&) const = default;
};

// "2026-12-24": four digits, two, two, a real day of the Gregorian calendar (leap years
// counted); anything else gives nullopt.
std::optional<LocalDate> parseLocalDate(std::string_view text);
// The same form parseLocalDate reads.
std::string formatLocalDate(LocalDate date);
// Days since 1970-01-01 (negative before it), so that dates subtract and compare as numbers.
int64_t dayNumber(LocalDate date);
LocalDate fromDayNumber(int64_t days);

// The local date the game sees: the machine's own by default, or one set on purpose (the
// headless driver's `today`, tests) until it is cleared.
class Calendar {
 public:
  LocalDate today() const;
  void setToday(LocalDate date) { fixed_ = date; }
  void useClock() { fixed_.reset(); }
  bool fixed() const { return fixed_.has_value(); }

 private:
  std::optional<LocalDate> fixed_;
};

}  // namespace platform
