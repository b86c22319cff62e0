/*
 * Feeds parseWindowSize a table of texts: two positive numbers joined by a small or capital x give
 * a size, while a missing, zero, negative or malformed part gives nullopt, not a partial size.
 */
#include <gtest/gtest.h>

#include "platform/sdl/sdl_app.h"

namespace platform {
namespace {

struct SizeCase {
  const char* text;
  std::optional<WindowSize> size;
};

TEST(ParseWindowSize, ReadsWidthByHeight) {
  const SizeCase cases[] = {
      {"1600x900", WindowSize{1600, 900}},
      {"800X600", WindowSize{800, 600}},
      {"1600", std::nullopt},
      {"x900", std::nullopt},
      {"1600x", std::nullopt},
      {"0x900", std::nullopt},
      {"-5x900", std::nullopt},
      {"16a0x900", std::nullopt},
      {"1600x900x2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseWindowSize(c.text), c.size) << c.text;
}

}  // namespace
}  // namespace platform
