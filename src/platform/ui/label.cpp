/*
 * Keeps a label's text and style and turns them into runs on demand: a setter that changes a value
 * marks the runs stale, and the next runs() call rebuilds them.
 */
#include "platform/ui/label.h"

#include "platform/ui/rich_text.h"

namespace platform::ui {

void Label::setText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  dirty_ = true;
}

void Label::setText(std::string_view text, bool richText) {
  setRichText(richText);
  setText(text);
}

void Label::setRichText(bool on) {
  if (on == richText_) return;
  richText_ = on;
  dirty_ = true;
}

void Label::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  dirty_ = true;
}

void Label::setBold(bool on) {
  if (on == bold_) return;
  bold_ = on;
  dirty_ = true;
}

const std::vector<TextRun>& Label::runs() const {
  if (!dirty_) return runs_;
  dirty_ = false;
  if (richText_) {
    parseRichText(text_, color_, runs_);
  } else if (text_.empty()) {
    runs_.clear();
  } else {
    runs_.resize(1);
    runs_[0].text.assign(text_);
    runs_[0].color = color_;
    // Reset because an earlier build may have left this run bold.
    runs_[0].bold = false;
  }
  // Only ever adds bold; when off, parsed runs stay as parseRichText left them.
  if (bold_)
    for (auto& r : runs_) r.bold = true;
  return runs_;
}

}  // namespace platform::ui
