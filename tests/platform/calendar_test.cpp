/*
 * Checks the conversions between dates, text and day numbers, and a Calendar that follows the
 * clock unless a date is set. Parsing returns an empty optional for malformed text as well as for
 * days that do not exist, and accepted text must format back to itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/time/calendar.h"

namespace {

using platform::LocalDate;

TEST(LocalDates, ReadOnlyRealDaysInTheFourTwoTwoForm) {
  struct Case {
    const char* text;
    bool valid;
  };
  // 2000 is a leap year because it divides by 400, while 1900 divides by 100 only and is not. The
  // text with a plus sign has the right length and would pass a lenient number parser.
  for (const Case c : {Case{"2026-12-24", true}, Case{"2028-02-29", true}, Case{"2000-02-29", true},
                       Case{"0001-01-01", true}, Case{"2027-02-29", false}, Case{"1900-02-29", false},
                       Case{"2026-04-31", false}, Case{"2026-13-01", false}, Case{"2026-00-10", false},
                       Case{"2026-01-00", false}, Case{"2026-1-5", false}, Case{"26-01-05", false},
                       Case{"2026/01/05", false}, Case{" 2026-01-05", false}, Case{"2026-01-05x", false},
                       Case{"2026-0a-05", false}, Case{"", false}, Case{"+026-01-05", false}}) {
    SCOPED_TRACE(c.text);
    const auto d = platform::parseLocalDate(c.text);
    EXPECT_EQ(d.has_value(), c.valid);
    if (d) {
      EXPECT_EQ(platform::formatLocalDate(*d), c.text);
    }
  }
}

TEST(LocalDates, DayNumbersCountFromNewYear1970AndRoundTrip) {
  EXPECT_EQ(platform::dayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(platform::dayNumber({1969, 12, 31}), -1);
  // The difference is 2 because 29 February 2000 lies between the two days.
  EXPECT_EQ(platform::dayNumber({2000, 3, 1}) - platform::dayNumber({2000, 2, 28}), 2);
  EXPECT_EQ(platform::dayNumber({2027, 1, 1}) - platform::dayNumber({2026, 1, 1}), 365);
  EXPECT_EQ(platform::dayNumber({2029, 1, 1}) - platform::dayNumber({2028, 1, 1}), 366);
  // The range spans a leap day and two year ends. ASSERT stops at the first wrong day instead of
  // reporting hundreds.
  for (int64_t n = platform::dayNumber({1999, 12, 1}); n < platform::dayNumber({2001, 3, 1}); ++n) {
    const LocalDate d = platform::fromDayNumber(n);
    ASSERT_EQ(platform::dayNumber(d), n) << platform::formatLocalDate(d);
    ASSERT_TRUE(platform::parseLocalDate(platform::formatLocalDate(d)).has_value());
  }
}

TEST(Calendar, UsesTheClockUntilADateIsSetAndAgainOnceCleared) {
  platform::Calendar calendar;
  EXPECT_FALSE(calendar.fixed());
  const LocalDate real = calendar.today();
  EXPECT_TRUE(platform::parseLocalDate(platform::formatLocalDate(real)).has_value());
  EXPECT_GE(real.year, 2024);
  calendar.setToday({2031, 7, 4});
  EXPECT_TRUE(calendar.fixed());
  EXPECT_EQ(calendar.today(), (LocalDate{2031, 7, 4}));
  calendar.useClock();
  EXPECT_FALSE(calendar.fixed());
  EXPECT_NE(calendar.today(), (LocalDate{2031, 7, 4}));
}

}  // namespace
