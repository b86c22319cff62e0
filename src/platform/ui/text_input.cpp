/*
 * Keeps a one-line UTF-8 string with a caret_ byte offset that moves by whole code points, and
 * edits both while the field is focused. Typing and deleting end in edited(), which restarts the
 * blink and emits onValueChanged; setText() changes the text without emitting. Enter and Escape
 * let go of the focus, and so does disabling the field.
 */
#include "platform/ui/text_input.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/ui/utf8.h"

namespace platform::ui {

void TextInput::setText(std::string_view text) {
  const size_t keep =
      characterLimit ? utf8::prefixBytes(text, characterLimit) : text.size();
  text_.assign(text.substr(0, keep));
  caret_ = text_.size();
}

// In a text of "a" plus a two-byte character, offset 2 is inside that character: next() gives 3
// and previous() brings it back to 1.
void TextInput::setCaret(size_t byteOffset) {
  if (byteOffset >= text_.size()) {
    caret_ = text_.size();
    return;
  }
  // Back to the start of the code point that holds the offset.
  caret_ = utf8::previous(text_, utf8::next(text_, byteOffset));
}

bool TextInput::caretVisible(double t) const {
  // Without a positive period the caret is steady while focused, which also keeps zero out of
  // fmod.
  if (!focused_ || blinkPeriod <= 0) return focused_;
  const double phase = std::fmod(t - blinkFrom_, blinkPeriod);
  return phase < blinkPeriod / 2;
}

void TextInput::insertText(std::string_view in) {
  if (!focused_ || !interactable()) return;
  // Without a limit the byte count serves as room, since a code point takes at least one byte. The
  // min() keeps the unsigned subtraction from wrapping when the text is already over the limit.
  size_t room = characterLimit ? characterLimit - std::min(characterLimit, utf8::length(text_))
                               : in.size();
  bool changed = false;
  for (size_t at = 0; at < in.size() && room > 0;) {
    const size_t end = utf8::next(in, at);
    const unsigned char lead = static_cast<unsigned char>(in[at]);
    // One line: control characters (newlines, tabs) are not text here.
    if (lead >= 0x20 && lead != 0x7F) {
      text_.insert(caret_, in.substr(at, end - at));
      caret_ += end - at;
      --room;
      changed = true;
    }
    at = end;
  }
  if (changed) edited();
}

void TextInput::keyDown(Key key) {
  if (!focused_) return;
  switch (key) {
    case Key::Backspace:
      if (caret_ > 0 && interactable()) {
        const size_t from = utf8::previous(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        edited();
      }
      break;
    case Key::Delete:
      if (caret_ < text_.size() && interactable()) {
        text_.erase(caret_, utf8::next(text_, caret_) - caret_);
        edited();
      }
      break;
    case Key::Left:
      caret_ = utf8::previous(text_, caret_);
      blinkFrom_ = now();
      break;
    case Key::Right:
      caret_ = utf8::next(text_, caret_);
      blinkFrom_ = now();
      break;
    case Key::Home:
      caret_ = 0;
      blinkFrom_ = now();
      break;
    case Key::End:
      caret_ = text_.size();
      blinkFrom_ = now();
      break;
    case Key::Enter: {
      // The focus goes first, so an onSubmit handler sees the field unfocused and can focus it
      // again.
      setFocused(false);
      // A copy: a handler may change the text while it runs.
      const std::string submitted = text_;
      onSubmit.emit(submitted);
      break;
    }
    case Key::Escape:
      setFocused(false);
      break;
    default:
      break;
  }
}

void TextInput::onDisable() {
  Selectable::onDisable();
  focused_ = false;
}

void TextInput::setFocused(bool on) {
  // Focusing a field that already has the focus leaves its caret where it is.
  if (on == focused_) return;
  focused_ = on;
  if (on) {
    caret_ = text_.size();
    blinkFrom_ = now();
  }
}

double TextInput::now() const { return node().scene() ? node().scene()->time().now : 0.0; }

void TextInput::edited() {
  blinkFrom_ = now();
  onValueChanged.emit(text_);
}

}  // namespace platform::ui
