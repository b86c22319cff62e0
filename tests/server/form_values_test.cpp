/*
 * Pins down how strictly form text is read before the server uses it. Numbers must fill the whole
 * text and fit their range, ids must be plain words, and a field must come exactly once. What does
 * not fit gives an empty optional or false, never a partly read value.
 */
#include "server/form_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace server {
namespace {

TEST(FormValues, WholeNumbersAreBareDecimalDigitsWithinTheirRange) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  } cases[] = {
      {"0", 0}, {"45000", 45000}, {"007", 7}, {"-1", -1}, {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"", std::nullopt}, {"-", std::nullopt}, {"+5", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt},
      {"1,000", std::nullopt}, {"1.0", std::nullopt}, {"1e3", std::nullopt}, {"0x10", std::nullopt},
      {"9223372036854775808", std::nullopt}, {"-2", std::nullopt},
  };
  // The range starts at -1, so "-1" passes and "-2" does not. The text one above the largest
  // 64-bit value must be refused, not wrapped round or clamped.
  for (const auto& c : cases) EXPECT_EQ(parseWhole(c.text, -1, std::numeric_limits<int64_t>::max()), c.value) << c.text;
  EXPECT_EQ(parseWhole("11", 0, 10), std::nullopt);
}

TEST(FormValues, FiniteNumbersReadTheBalanceAsTheGameStoresIt) {
  // Exponent forms are accepted, but 1e999 is too large for a double and is refused instead of
  // becoming infinity.
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"6000000", 6e6}, {"1234.5", 1234.5}, {"1E+15", 1e15}, {"1E-05", 1e-5}, {"0", 0}, {"-3", -3}, {".5", 0.5},
      {"nan", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt}, {"Infinity", std::nullopt},
      {"1e999", std::nullopt}, {"", std::nullopt}, {"12x", std::nullopt}, {" 1", std::nullopt}, {"1,5", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseFinite(c.text), c.value) << c.text;
}

TEST(FormValues, DeviceIdsAndMachineNamesArePlainWords) {
  EXPECT_TRUE(isDeviceId("0123456789abcdef0123456789abcdef"));
  EXPECT_TRUE(isDeviceId("A1B2-C3D4_e5f6"));
  EXPECT_TRUE(isDeviceId(std::string(64, 'a')));
  // The last entry passes its length of 9 to keep the zero byte at its end, which a plain literal
  // would drop.
  for (const std::string& bad : std::vector<std::string>{"", "short", "../../etc/passwd", "abc def ghi", "abcdefgh/", "abcdefgh.jpg",
                                "abcdefgh%2F", std::string(65, 'a'), std::string("abcdefgh\0", 9)})
    EXPECT_FALSE(isDeviceId(bad)) << bad;
  EXPECT_TRUE(isGameId("FruitFiesta"));
  EXPECT_FALSE(isGameId(""));
  EXPECT_FALSE(isGameId("Fruit Fiesta"));
  EXPECT_FALSE(isGameId("../x"));
}

TEST(FormValues, AFieldCountsOnlyWhenItComesOnce) {
  const Form form = {{"a", "1"}, {"b", "2"}, {"b", "3"}};
  EXPECT_EQ(single(form, "a"), "1");
  // Neither value wins when a field is repeated. The caller sees the same result as for a missing
  // field.
  EXPECT_EQ(single(form, "b"), std::nullopt);
  EXPECT_EQ(single(form, "c"), std::nullopt);
}

}  // namespace
}  // namespace server
