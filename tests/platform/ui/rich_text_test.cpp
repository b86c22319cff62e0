/*
 * Splits marked-up text into runs with a colour and a bold flag and compares them with expected
 * lists. Bold and colour tags are taken out of the text, while an unknown tag, a bad colour or a
 * closing tag with no opener stays in it as plain characters. The label test then switches the
 * same parsing off and on for one stored text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/rich_text.h"

using platform::Color;
using platform::TextRun;
using platform::ui::parseColor;
using platform::ui::parseRichText;

namespace {

constexpr Color kBase{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kGold{1, 0xCC / 255.0f, 0, 1};

TEST(RichText, SplitsMarkupIntoRuns) {
  struct Case {
    const char* text;
    std::vector<TextRun> want;
  };
  // A closing colour tag returns to the colour around it and not to the base: "e" is red again
  // after the yellow "d". Text on both sides of an empty tag pair joins into one run, and a tag
  // left open lasts to the end.
  const Case cases[] = {
      {"", {}},
      {"plain", {{"plain", kBase, false}}},
      {"Win <color=yellow>500</color>!",
       {{"Win ", kBase, false}, {"500", kYellow, false}, {"!", kBase, false}}},
      {"<color=#FFCC00>gold</color>", {{"gold", kGold, false}}},
      {"<color=\"red\">q</color>", {{"q", kRed, false}}},
      {"<color=#FF000080>half</color>", {{"half", {1, 0, 0, 128 / 255.0f}, false}}},
      {"a<color=red>b<b>c<color=yellow>d</color>e</b>f</color>g",
       {{"a", kBase, false},
        {"b", kRed, false},
        {"c", kRed, true},
        {"d", kYellow, true},
        {"e", kRed, true},
        {"f", kRed, false},
        {"g", kBase, false}}},
      {"<i>x</i> <size=3>", {{"<i>x</i> <size=3>", kBase, false}}},
      {"<color=nope>x</color>", {{"<color=nope>x</color>", kBase, false}}},
      {"<color=#12345>x", {{"<color=#12345>x", kBase, false}}},
      {"</b>x</color>", {{"</b>x</color>", kBase, false}}},
      {"<b>open <color=red>to the end", {{"open ", kBase, true}, {"to the end", kRed, true}}},
      {"a < b <<b>c</b>", {{"a < b <", kBase, false}, {"c", kBase, true}}},
      {"1 <b></b>2", {{"1 2", kBase, false}}},
      {"tail <", {{"tail <", kBase, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseRichText(c.text, kBase), c.want);
  }
}

TEST(RichText, TagColoursTakeTheBaseAlpha) {
  // The table above uses an opaque base, which cannot show this; here a named colour has to take
  // over the 0.5.
  const auto runs = parseRichText("<color=red>x</color>", {1, 1, 1, 0.5f});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 0.5f}));
}

TEST(RichText, ParsesNamedAndHexColours) {
  // Names match whatever their case, and so do hex digits.
  EXPECT_EQ(parseColor("Yellow"), kYellow);
  EXPECT_EQ(parseColor("gray"), parseColor("grey"));
  EXPECT_EQ(parseColor("#ffcc00"), kGold);
  // Rejected are an empty string, a bare hash, five or seven digits, digits that are not hex, and
  // an unknown name.
  for (const char* bad : {"", "#", "#FFCC0", "#GG0000", "#FFCC00F", "purpleish"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseColor(bad).has_value());
  }
}

TEST(LabelText, UntrustedTextIsShownLiterally) {
  platform::ui::Label label;
  label.setColor(kRed);
  label.setText("<color=yellow>FREE</color> <b>coins</b>", false);
  EXPECT_EQ(label.runs(),
            (std::vector<TextRun>{{"<color=yellow>FREE</color> <b>coins</b>", kRed, false}}));
  // The stored text is parsed again without a new setText and gives three runs: "FREE", the space
  // and "coins".
  label.setRichText(true);
  EXPECT_EQ(label.runs().size(), 3u);
  label.setBold(true);
  // The label's own bold applies to the runs outside the bold tag as well.
  for (const TextRun& r : label.runs()) EXPECT_TRUE(r.bold);
}

}  // namespace
