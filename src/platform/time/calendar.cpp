/*
 * Converts dates to and from text and day counts, and tells today's date. Parsing checks the
 * shape, then the digits, then the ranges, each step relying on the one before. dayNumber and
 * fromDayNumber undo each other by working in 400-year eras of 146097 days. today prefers a date
 * set on purpose over the machine's clock.
 */
#include "platform/time/calendar.h"

#include <cstdio>
#include <ctime>

namespace platform {

namespace {

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int monthLength(int year, int month) {
  static constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kLength[month - 1];
}

// Reads exactly `count` decimal digits.
bool digits(std::string_view text, size_t at, size_t count, int& out) {
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::optional<LocalDate> parseLocalDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  LocalDate d;
  if (!digits(text, 0, 4, d.year) || !digits(text, 5, 2, d.month) || !digits(text, 8, 2, d.day))
    return std::nullopt;
  // The month is tested before monthLength uses it as an index; month 0 would read kLength[-1].
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > monthLength(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string formatLocalDate(LocalDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Howard Hinnant's days-from-civil and civil-from-days, on a calendar whose years start
// in March so that the leap day ends the year.
int64_t dayNumber(LocalDate date) {
  const int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Integer division truncates toward zero, so negative years are shifted first to round down: y =
  // -1 gives era -1 and yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (date.month + 9) % 12;
  // Days since 1 March: for 24 December mp is 9, so doy is (1377 + 2) / 5 + 24 - 1 = 298.
  const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalDate fromDayNumber(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  // Leap days come out before the division: doe 1460, the era's first 29 February, gives (1460 -
  // 1) / 365 = 3, where a plain division would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  LocalDate out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
  return out;
}

LocalDate Calendar::today() const {
  if (fixed_) return *fixed_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The player's day turns at their own midnight, in the zone the machine is set to.
  if (!localtime_r(&now, &local)) return fromDayNumber(now / 86400);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace platform
