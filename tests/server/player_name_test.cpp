/*
 * Feeds cleanPlayerName a table of raw names and compares each result with the expected one,
 * covering length, hidden characters and malformed UTF-8.
 */
#include "server/player_name.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// The limit counts characters, not bytes: ten x and seven two-byte characters come back as ten and
// six, which is 16 characters in 22 bytes.
TEST(PlayerName, IsValidUtf8WithoutHiddenCharactersAndAtMost16Long) {
  struct Case {
    const char* what;
    // Some literals are split after a hex escape, as in "\x80" "cd", because the escape would
    // otherwise take the following c and d as more hex digits.
    std::string raw, clean;
  } cases[] = {
      {"plain", "Lucky Lou", "Lucky Lou"},
      {"empty", "", ""},
      {"exactly 16", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {"cut at 16", "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP"},
      {"16 characters of two bytes", std::string(10, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       std::string(10, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"emoji count as one", "\xF0\x9F\x8E\xB0 Spin", "\xF0\x9F\x8E\xB0 Spin"},
      {"controls", "a\tb\nc\x7f" "d\x1b[31m", "abcd[31m"},
      {"C1 control", "a\xC2\x85z", "az"},
      {"right-to-left override", "\xE2\x80\xAEgnp.exe", "gnp.exe"},
      {"isolates and marks", "\xE2\x81\xA6x\xE2\x81\xA9\xE2\x80\x8Fy\xD8\x9C", "xy"},
      {"line separator", "a\xE2\x80\xA8" "b", "ab"},
      {"stray continuation byte", "ab\x80" "cd", "abcd"},
      {"overlong slash", "a\xC0\xAF" "b", "ab"},
      {"surrogate", "a\xED\xA0\x80" "b", "ab"},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80" "b", "ab"},
      {"cut-off sequence at the end", "abc\xE2\x82", "abc"},
      {"markup stays text", "<color=red>Hi</color>", "<color=red>Hi</c"},
      {"quotes stay text", "Bob'); DROP TABLE", "Bob'); DROP TABL"},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanPlayerName(c.raw), c.clean) << c.what;
}

}  // namespace
}  // namespace server
