/*
 * Checks text measuring with real fonts by comparing widths with each other rather than with exact
 * values, which depend on the font. When the font files cannot be opened, the result must equal
 * the built-in estimate.
 */
#include "platform/sdl/sdl_text_metrics.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SdlTextMetrics, WidthFollowsTextSizeAndWeight) {
  SdlTextMetrics metrics;
  ASSERT_TRUE(metrics.hasFonts());
  const float regular = metrics.measure({{"Coins 1,250", {}, false}}, 24).x;
  const float bold = metrics.measure({{"Coins 1,250", {}, true}}, 24).x;
  const float twice = metrics.measure({{"Coins 1,250", {}, false}}, 48).x;
  const float longer = metrics.measure({{"Coins 1,250,000", {}, false}}, 24).x;
  EXPECT_GT(regular, 60);
  EXPECT_GT(bold, regular);
  // Doubling the size may miss double the width by 6 percent of the regular width.
  EXPECT_NEAR(twice, regular * 2, regular * 0.06f);
  EXPECT_GT(longer, regular);
  EXPECT_EQ(metrics.measure({}, 24).x, 0);
}

TEST(SdlTextMetrics, WithoutFontsFallsBackToTheEstimate) {
  SdlTextMetrics metrics(FontFiles{"/nonexistent/a.ttf", "/nonexistent/b.ttf"});
  EXPECT_FALSE(metrics.hasFonts());
  const std::vector<TextRun> runs{{"abc", {}, false}};
  EXPECT_EQ(metrics.measure(runs, 20), EstimatedTextMetrics().measure(runs, 20));
}

}  // namespace
}  // namespace platform
