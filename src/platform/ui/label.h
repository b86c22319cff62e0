#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"
#include "platform/math.h"

namespace platform::ui {

// Text drawn in its node's rect. With richText on, colour and bold tags are markup; text
// that comes from the network or the player must be set with richText off, which shows it
// exactly as written.
class Label : public Component {
 public:
  Label() = default;
  explicit Label(std::string_view text, bool richText = true) : text_(text), richText_(richText) {}

  const std::string& text() const { return text_; }
  void setText(std::string_view text);
  // Sets the text and how it is read in one step, so untrusted text is never parsed.
  void setText(std::string_view text, bool richText);
  bool richText() const { return richText_; }
  void setRichText(bool on);
  Color color() const { return color_; }
  void setColor(Color c);
  bool bold() const { return bold_; }
  void setBold(bool on);

  float fontSize = 24;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  bool wrap = false;
  // Whether the label takes pointer hits (and so blocks what is under it).
  bool raycastTarget = false;

  // The text as coloured runs (parsed again only after a change).
  const std::vector<TextRun>& runs() const;

 private:
  std::string text_;
  Color color_{1, 1, 1, 1};
  bool richText_ = true;
  bool bold_ = false;
  mutable bool dirty_ = true;
  mutable std::vector<TextRun> runs_;
};

}  // namespace platform::ui
