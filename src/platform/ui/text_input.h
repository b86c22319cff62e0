#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/draw_list.h"
#include "platform/ui/input.h"
#include "platform/math.h"
#include "platform/ui/selectable.h"
#include "platform/ui/signal.h"

namespace platform::ui {

// A one-line text field. A click focuses it; typed text goes in at the caret; Enter submits
// and lets go of the focus. The text is always shown literally, never as markup.
class TextInput : public Selectable {
 public:
  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit) and puts the caret at its end.
  void setText(std::string_view text);
  // Caret position as a byte offset into text(), always at a code point boundary.
  size_t caret() const { return caret_; }
  void setCaret(size_t byteOffset);

  std::string placeholder;
  // Most code points the text may hold; 0 for no limit.
  size_t characterLimit = 0;
  float fontSize = 24;
  Color textColor{0, 0, 0, 1};
  Color placeholderColor{0.5f, 0.5f, 0.5f, 1};
  Color caretColor{0, 0, 0, 1};
  float caretWidth = 2;
  HAlign hAlign = HAlign::Left;
  // Space between the rect's sides and the text, in local units.
  float padding = 8;
  // The caret shows for the first half of every period after focus or an edit.
  double blinkPeriod = 1.0;

  bool focused() const { return focused_; }
  // Whether the caret is drawn at time `now`.
  bool caretVisible(double now) const;

  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onSubmit;

  // Input while focused (the UiSystem routes it here).
  void insertText(std::string_view utf8);
  void keyDown(Key key);

 protected:
  void onDisable() override;

 private:
  friend class UiSystem;
  void setFocused(bool on);
  double now() const;
  void edited();

  std::string text_;
  size_t caret_ = 0;
  double blinkFrom_ = 0;
  bool focused_ = false;
};

}  // namespace platform::ui
