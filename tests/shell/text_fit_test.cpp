/*
 * Measures text with fixed per-character estimates, then checks that a label's font size shrinks
 * until its text fits the box. The parameterized cases pin measureBlock to exact numbers. The
 * fitting tests then judge a label with that same function through `drawn`, at whatever size the
 * fit has left. A size set by setFittedText can be read straight after the call, while one kept by
 * fitText is read after a frame has run.
 */
#include "shell/text_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/draw_list.h"
#include "platform/scene/node.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "support/engine_fixture.h"

namespace {

// The estimate gives every character 0.6 of the size (0.65 bold) and a line 1.17 of it.
struct BlockCase {
  const char* text;
  float wrapWidth;
  float width;
  int lines;
};

class MeasureBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(MeasureBlock, LaysTextOutAsTheRendererDoes) {
  const BlockCase& c = GetParam();
  platform::EstimatedTextMetrics metrics;
  const platform::Vec2 size = game::measureBlock({{c.text, {}, false}}, 10, c.wrapWidth, metrics);
  EXPECT_FLOAT_EQ(size.x, c.width);
  EXPECT_FLOAT_EQ(size.y, 11.7f * static_cast<float>(c.lines));
}

INSTANTIATE_TEST_SUITE_P(Cases, MeasureBlock,
                         testing::Values(BlockCase{"ABC", 0, 18, 1},
                                         // The widest line sets the width; each newline adds one.
                                         BlockCase{"AB\nABCD", 0, 24, 2}, BlockCase{"AB\n\nC", 0, 12, 3},
                                         // Without a wrap width spaces never break.
                                         BlockCase{"AAA BBB CCC", 0, 66, 1},
                                         // Words go down a line when the next would pass the width.
                                         BlockCase{"AAA BBB CCC", 45, 42, 2}, BlockCase{"AAA BBB CCC", 17, 18, 3},
                                         // A word wider than the width alone stays whole.
                                         BlockCase{"AAAAAAAAAA", 30, 60, 1}, BlockCase{"", 0, 0, 0}));

class TextFitting : public testing_support::EngineFixture {
 public:
  void SetUp() override { emptyScene(); }

  // Each call adds another child node, so one test can hold several labels. The node owns the
  // label; the reference lasts as long as the node does.
  platform::ui::Label& label(platform::Vec2 box, float fontSize, bool wrap = false) {
    platform::Node& n = scene().root().createChild("Value");
    platform::ui::place(n, platform::ui::Anchor::Center, {0, 0}, box);
    auto& l = n.add<platform::ui::Label>("");
    l.fontSize = fontSize;
    l.wrap = wrap;
    return l;
  }
  // Uses the label's current size, so call it after the fit. A wrapping label needs its box width
  // passed in, since 0 measures it unbroken.
  platform::Vec2 drawn(const platform::ui::Label& l, float wrapWidth = 0) {
    return game::measureBlock(l.runs(), l.fontSize, wrapWidth, services().text);
  }
};

TEST_F(TextFitting, ATextTooWideOrTooTallShrinksUntilItFitsAndAShortOneKeepsItsSize) {
  platform::ui::Label& l = label({120, 40}, 28);
  game::setFittedText(l, "50,000", 28, services().text);
  EXPECT_EQ(l.fontSize, 28);
  // By the estimate at the top, 6 characters at size 28 take 100.8 and fit in 120, while these 11
  // would take 184.8.
  game::setFittedText(l, "100,000,000", 28, services().text);
  EXPECT_LT(l.fontSize, 28);
  EXPECT_LE(drawn(l).x, 120);
  EXPECT_GT(drawn(l).x, 100);  // no smaller than it needs
  game::setFittedText(l, "1\n2\n3", 28, services().text);
  EXPECT_LE(drawn(l).y, 40);
  // The size passed in is the one to start from, so the shrinking done for earlier texts must not
  // carry over.
  game::setFittedText(l, "9", 28, services().text);
  EXPECT_EQ(l.fontSize, 28);
}

TEST_F(TextFitting, AFitterRefitsWhoeverSetsTheText) {
  platform::ui::Label& wide = label({120, 40}, 28);
  platform::ui::Label& wrapped = label({100, 80}, 20, true);
  // Called once, before there is any text; the later setText calls know nothing of fitting.
  game::fitText(wide);
  game::fitText(wrapped);
  frame();
  wide.setText("1,800,000,000,000");
  wrapped.setText("DOUBLE EXPERIENCE FOR 2 MINUTES");
  frame();
  EXPECT_LE(drawn(wide).x, 120);
  EXPECT_LE(drawn(wrapped, 100).y, 80);
  EXPECT_LE(drawn(wrapped, 100).x, 100);
  wide.setText("7");
  frame();
  // fitText was given no size, so the 28 to return to is the one the label had when the fitter was
  // put on it.
  EXPECT_EQ(wide.fontSize, 28);
}

}  // namespace
