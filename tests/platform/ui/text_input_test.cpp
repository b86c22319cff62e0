/*
 * Drives a text field through the same event path as real input: taps, keys and text go to the
 * UiSystem, which passes them to the focused field. The tests then read back text, caret, focus
 * and submissions, or build a draw list and look at its commands. Nearly every case has to focus
 * the field first, since text sent without focus is dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/draw_list.h"
#include "platform/ui/draw_list_builder.h"
#include "platform/ui/text_input.h"
#include "ui_fixture.h"

using platform::DrawCommand;
using platform::DrawList;
using platform::Key;
using namespace platform::ui;

namespace {

class TextEntry : public ui_test::UiFixture {
 protected:
  // Declared before input, which is added to this node; members are initialised in this order.
  platform::Node& field = box(canvas, "Name", {100, 100, 300, 40});
  TextInput& input = field.add<TextInput>();
  std::vector<std::string> submitted;
  void SetUp() override {
    input.onSubmit.add([this](const std::string& s) { submitted.push_back(s); });
  }
  // The point lies inside the field, which spans x 100 to 400 and y 100 to 140.
  void focus() { tap({150, 120}); }
};

TEST_F(TextEntry, ClickFocusesAndTypingGoesInAtTheCaret) {
  type("ignored");
  EXPECT_EQ(input.text(), "");
  focus();
  ASSERT_TRUE(input.focused());
  EXPECT_EQ(ui.focused(), &input);
  type("Zoë");
  type("\n");  // one line only
  EXPECT_EQ(input.text(), "Zoë");
  // The caret goes from 3 to 1, so the dash lands after the Z and leaves the caret at 2. The ë
  // takes two bytes in UTF-8 but counts as one step.
  key(Key::Left);
  key(Key::Left);
  type("-");
  EXPECT_EQ(input.text(), "Z-oë");
  EXPECT_EQ(input.caret(), 2u);
}

TEST_F(TextEntry, BackspaceAndDeleteRemoveWholeCodePoints) {
  focus();
  // One, three and four bytes in UTF-8, so removing a single byte would leave broken text.
  type("a€😀");
  key(Key::Backspace);
  EXPECT_EQ(input.text(), "a€");
  key(Key::Home);
  key(Key::Delete);
  EXPECT_EQ(input.text(), "€");
  key(Key::Backspace);  // at the start: nothing to remove
  key(Key::End);
  key(Key::Backspace);
  EXPECT_EQ(input.text(), "");
  EXPECT_EQ(input.caret(), 0u);
}

TEST_F(TextEntry, LimitCountsCodePoints) {
  input.characterLimit = 3;
  focus();
  type("ñññ");
  type("n");
  EXPECT_EQ(input.text(), "ñññ");
  // setText obeys the same limit as typing, but cuts the text to its first three code points.
  input.setText("abcdef");
  EXPECT_EQ(input.text(), "abc");
}

TEST_F(TextEntry, EnterSubmitsAndUnfocusesAndAClickElsewhereUnfocuses) {
  focus();
  type("Ann");
  key(Key::Enter);
  EXPECT_EQ(submitted, (std::vector<std::string>{"Ann"}));
  EXPECT_FALSE(input.focused());
  EXPECT_EQ(ui.focused(), nullptr);
  type("x");
  EXPECT_EQ(input.text(), "Ann");

  focus();
  tap({900, 600});
  EXPECT_FALSE(input.focused());
}

TEST_F(TextEntry, DrawsTextLiterallyAndABlinkingCaret) {
  platform::EstimatedTextMetrics metrics;
  DrawList list;
  input.placeholder = "Your name";
  buildDrawList(*scene, list, metrics);
  // The field's node has no image and no focus yet, so the placeholder is the only command.
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].runs[0].text, "Your name");

  focus();
  type("<b>x</b>");
  buildDrawList(*scene, list, metrics);
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].runs.size(), 1u);
  EXPECT_EQ(list.commands[0].runs[0].text, "<b>x</b>");
  const DrawCommand& caret = list.commands[1];
  EXPECT_EQ(caret.kind, DrawCommand::Kind::Solid);
  // Measured as one plain run, tags included, since the caret must stand at the end of the text as
  // drawn.
  const float width = metrics.measure({{"<b>x</b>", {}, false}}, input.fontSize).x;
  EXPECT_NEAR(caret.rect.x + caret.rect.w / 2, 100 + input.padding + width, 1e-3f);

  advance(input.blinkPeriod * 0.75);  // the off half of the blink
  buildDrawList(*scene, list, metrics);
  EXPECT_EQ(list.commands.size(), 1u);
}

}  // namespace
