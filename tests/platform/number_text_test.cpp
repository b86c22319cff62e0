/*
 * Checks the conversions between numbers and text: display formats with grouping or padding, the
 * stored balance format and its parser, and parsers for integers and server numbers. Tables of
 * cases drive the tests and stream the input into the failure message. The parsers differ in
 * strictness and in how they report failure: two give zero, while the server parser gives an empty
 * optional and has a companion that turns that into zero.
 */
#include "platform/ui/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace platform {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FormatCase {
  double value;
  const char* expected;
};

// Minus zero and -0.4 print without a sign. 0.49999999999999994 must stay 0, though adding 0.5 to
// it in double arithmetic gives exactly 1, so a plain add-and-floor is not enough.
// 4503599627370495.5 is the largest double that still has a fraction; beyond it there is nothing
// to round.
TEST(NumberText, GroupedRoundsHalvesAwayFromZeroAndGroupsByThree) {
  const FormatCase cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.4, "0"},
      {-0.4, "0"},
      {0.5, "1"},
      {-0.5, "-1"},
      {2.5, "3"},
      {-2.5, "-3"},
      {3.5, "4"},
      {0.49999999999999994, "0"},  // the largest double below a half
      {999.5, "1,000"},
      {1234, "1,234"},
      {-1234, "-1,234"},
      {12345.678, "12,346"},
      {123456, "123,456"},
      {1234567.5, "1,234,568"},
      {-1234567.5, "-1,234,568"},
      {4503599627370495.5, "4,503,599,627,370,496"},
      {1e18, "1,000,000,000,000,000,000"},
      {-9.3e18, "-9,300,000,000,000,000,000"},
      {123456789012345678.0, "123,456,789,012,345,680"},
      {1e21, "1,000,000,000,000,000,000,000"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
      {kNaN, "NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatGrouped(c.value), c.expected) << c.value;
    EXPECT_EQ(formatN0(c.value), c.expected) << c.value;
  }
}

TEST(NumberText, GroupedPrintsEveryDigitOfTheLargestDouble) {
  const std::string text = formatGrouped(std::numeric_limits<double>::max());
  EXPECT_EQ(text.substr(0, 8), "179,769,");
  EXPECT_EQ(text.size(), 309u + 102u);  // 309 digits and a comma between each group of 3
}

// Minutes are neither padded nor carried into hours, so 125 stays 125.
TEST(NumberText, MinutesAndSecondsPadSecondsOnly) {
  struct Case {
    int minutes;
    int seconds;
    const char* expected;
  };
  const Case cases[] = {
      {1, 5, "1:05"}, {0, 0, "0:00"}, {12, 30, "12:30"}, {125, 59, "125:59"}, {0, 7, "0:07"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatMinSec(c.minutes, c.seconds), c.expected) << c.minutes << ":" << c.seconds;
}

// The sign does not count towards the width, hence -7 gives -007. The minimum int is included
// because its magnitude does not fit in an int, so a plain negation would overflow.
TEST(NumberText, Counter3PadsToThreeDigitsAfterTheSign) {
  struct Case {
    int value;
    const char* expected;
  };
  const Case cases[] = {
      {0, "000"},   {7, "007"},     {42, "042"},
      {123, "123"}, {1234, "1234"}, {-7, "-007"},
      {-1234, "-1234"}, {std::numeric_limits<int>::min(), "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatCounter3(c.value), c.expected) << c.value;
}

// Rounding to 15 digits turns 0.1 + 0.2, stored as 0.30000000000000004, into 0.3. Whole numbers
// stay plain up to 15 digits: 999999999999999 is written out, 1e15 switches to an exponent. On the
// small side 0.0001 stays plain and 1e-5 does not.
TEST(NumberText, StoredBalanceUsesFifteenSignificantDigits) {
  const FormatCase cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {6000000, "6000000"},
      {-6000000, "-6000000"},
      {1234.5, "1234.5"},
      {0.1 + 0.2, "0.3"},
      {100000000000000, "100000000000000"},
      {999999999999999, "999999999999999"},
      {1e15, "1E+15"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {1e-5, "1E-05"},
      {0.0001, "0.0001"},
      {-2.5e-7, "-2.5E-07"},
      {1e300, "1E+300"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
      {kNaN, "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatStoredBalance(c.value), c.expected) << c.value;
}

// These values have at most 15 significant digits, so writing them loses nothing; a longer one
// could come back rounded.
TEST(NumberText, StoredBalanceReadsBackWhatItWrites) {
  for (double v : {0.0, 6000000.0, 1234.5, -17.25, 1e15, 0.0001, 1e-5, 123456789012345.0})
    EXPECT_DOUBLE_EQ(parseStoredBalance(formatStoredBalance(v)), v) << v;
}

struct ParseCase {
  const char* text;
  double expected;
};

TEST(NumberText, ParseStoredBalanceAcceptsDecimalAndExponentForms) {
  const ParseCase cases[] = {
      {"6000000", 6000000},
      {"1234.5", 1234.5},
      {"  -12.5\t", -12.5},
      {"\n+3\r\n", 3},
      {".5", 0.5},
      {"5.", 5},
      {"1E+15", 1e15},
      {"1.23456789012346E+17", 1.23456789012346e17},
      {"2e-3", 0.002},
      {"1E-05", 1e-5},
      {"-0", 0},
      {"000123", 123},
      {"1e-400", 0},  // too small for a double: zero, as a tiny value rounds
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(parseStoredBalance(c.text), c.expected) << c.text;
}

// The whole text has to be a number, apart from surrounding whitespace, so 12abc does not yield
// 12. Overflow such as 1e400 gives zero, not infinity. A caller cannot tell these results from a
// stored 0.
TEST(NumberText, ParseStoredBalanceGivesZeroForAnythingElse) {
  const char* cases[] = {
      "",      "   ",    "abc",   "12abc", "1.2.3", "1,234", "--1",  "+-1",  "1e",
      "1e+",   ".",      "-",     "e5",    "1 2",   "nan",   "NaN",  "inf",  "Infinity",
      "-inf",  "1e400",  "-1e400", "0x10", "1_000",
  };
  for (const char* text : cases) EXPECT_EQ(parseStoredBalance(text), 0.0) << '"' << text << '"';
}

// Out-of-range input gives 0 instead of the nearest limit: 2147483647 is read, 2147483648 is not.
// Fractions are refused, not truncated, so 1.5 gives 0, not 1.
TEST(NumberText, ParseInt32ReadsSignedDecimalsInRange) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"-42", -42},
      {"+42", 42},
      {"  17 \n", 17},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"99999999999999999999999", 0},
      {"", 0},
      {" ", 0},
      {"-", 0},
      {"+-1", 0},
      {"1.5", 0},
      {"1e3", 0},
      {"12a", 0},
      {"1 2", 0},
      {"1,000", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parseInt32(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NumberText, ServerNumberAcceptsThousandsCommasAndNewlines) {
  const ParseCase cases[] = {
      {"1234", 1234},
      {"1,234,567.5", 1234567.5},
      {"-1,234", -1234},
      {"12,34", 1234},  // grouping is not checked, only where commas may stand
      {"1234567.5\n", 1234567.5},
      {"\r\n  42\r\n", 42},
      {"+0.25", 0.25},
      {"3.5e2", 350},
      {"1E-3", 0.001},
  };
  for (const auto& c : cases) {
    const std::optional<double> parsed = parseServerNumber(c.text);
    // Stops here on an empty optional, which must not be dereferenced below.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*parsed, c.expected) << c.text;
    EXPECT_DOUBLE_EQ(parseServerNumberOr0(c.text), c.expected) << c.text;
  }
}

// A comma needs a digit on both sides and belongs to the integer part, which rules out 1,,234 and
// 1.5,0.
TEST(NumberText, ServerNumberRejectsJunk) {
  const char* cases[] = {
      "", " \n", "error", "12 coins", ",123", "123,", "1,,234", "1.5,0", "1e5,0",
      "<html>", "null", "nan", "1e999",
  };
  for (const char* text : cases) {
    EXPECT_EQ(parseServerNumber(text), std::nullopt) << '"' << text << '"';
    EXPECT_EQ(parseServerNumberOr0(text), 0.0) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace platform
