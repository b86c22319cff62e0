/*
 * Shrinks label text until it fits its box. The text is split into words, the words are laid into
 * lines and measured, and the font size is scaled down by how far the block overruns, then
 * measured again. setFittedText does this once for a text it sets; TextFit starts each fit from
 * its own fontSize and repeats it when the text or the box changes.
 */
#include "shell/text_fit.h"

#include <algorithm>

#include "platform/ui/draw_list.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace game {

namespace {

// One word of a run, and whether a space stands before it.
struct Word {
  const platform::TextRun* run;
  std::string_view text;
  bool spaced;
  bool newline;  // the word starts a new line
};

std::vector<Word> wordsOf(const std::vector<platform::TextRun>& runs) {
  std::vector<Word> out;
  // Both flags outlive a run, so a space or newline ending one run still counts for the first word
  // of the next.
  bool spaced = false, newline = false;
  for (const platform::TextRun& r : runs) {
    std::string_view rest = r.text;
    while (!rest.empty()) {
      const char c = rest.front();
      if (c == ' ' || c == '\n') {
        if (c == '\n') {
          // An empty line still takes its height.
          if (newline) out.push_back({&r, {}, false, true});
          newline = true;
          spaced = false;
        } else {
          spaced = true;
        }
        rest.remove_prefix(1);
        continue;
      }
      // npos is the largest value, so a missing separator never wins and the last word takes the
      // rest.
      const size_t end = std::min(rest.find(' '), rest.find('\n'));
      out.push_back({&r, rest.substr(0, end), spaced, newline});
      spaced = newline = false;
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
  }
  return out;
}

}  // namespace

platform::Vec2 measureBlock(const std::vector<platform::TextRun>& runs, float fontSize, float wrapWidth,
                            const platform::TextMetrics& metrics) {
  const float lineHeight = metrics.measure({platform::TextRun{"0", {}, false}}, fontSize).y;
  std::vector<platform::TextRun> line, trial;
  float widest = 0;
  int lines = 0;
  auto append = [](std::vector<platform::TextRun>& to, const Word& w, bool space) {
    // Only a change of weight opens a new piece; words differing in colour alone are joined.
    if (to.empty() || to.back().bold != w.run->bold) to.push_back({"", w.run->color, w.run->bold});
    if (space) to.back().text += ' ';
    to.back().text.append(w.text);
  };
  auto finish = [&] {
    if (!line.empty()) widest = std::max(widest, metrics.measure(line, fontSize).x);
    line.clear();
    // A blank line counts too: "A\n\nB" gives three lines.
    ++lines;
  };
  const std::vector<Word> words = wordsOf(runs);
  for (size_t i = 0; i < words.size(); ++i) {
    const Word& w = words[i];
    if (w.newline && (i > 0)) finish();
    if (w.text.empty()) continue;
    if (wrapWidth > 0 && !line.empty()) {
      trial = line;
      append(trial, w, w.spaced);
      // A word that overflows starts the next line and loses its space; the first word of a line
      // is not tested, so an overlong one stands alone.
      if (metrics.measure(trial, fontSize).x > wrapWidth) {
        finish();
        append(line, w, false);
        continue;
      }
      line.swap(trial);
      continue;
    }
    append(line, w, w.spaced && !line.empty());
  }
  if (!words.empty()) finish();
  return {widest, lineHeight * static_cast<float>(lines)};
}

namespace {

// The size at which the label's text fits `room`; `fontSize` when it already does.
float fittingSize(const platform::ui::Label& label, float fontSize, platform::Vec2 room,
                  const platform::TextMetrics& metrics) {
  float size = fontSize;
  // Glyph widths do not scale exactly with the size and wrapped lines break anew, so
  // measure again after each shrink.
  for (int tries = 0; tries < 12; ++tries) {
    const platform::Vec2 text = measureBlock(label.runs(), size, label.wrap ? room.x : 0, metrics);
    float k = 1;
    if (text.x > room.x && text.x > 0) k = std::min(k, room.x / text.x);
    if (text.y > room.y && text.y > 0) k = std::min(k, room.y / text.y);
    if (k >= 1 || size <= 1) break;
    // Text 125 wide in a room of 100 takes size 40 to 32; later passes cut 3% more so that small
    // overruns do not linger.
    size = std::max(1.0f, size * k * (tries == 0 ? 1.0f : 0.97f));
  }
  return size;
}

}  // namespace

void setFittedText(platform::ui::Label& label, std::string_view text, float fontSize,
                   const platform::TextMetrics& metrics, bool richText) {
  label.setText(text, richText);
  label.fontSize = fontSize;
  if (const auto* rect = label.node().get<platform::ui::RectTransform>())
    label.fontSize = fittingSize(label, fontSize, rect->size(), metrics);
}

void TextFit::start() {
  label_ = node().get<platform::ui::Label>();
  // Taken before the first fit, which overwrites the label's size; fitText has set it already.
  if (label_ && fontSize <= 0) fontSize = label_->fontSize;
  fit();
}

void TextFit::lateUpdate(float) {
  if (!label_) return;
  const auto* rect = node().get<platform::ui::RectTransform>();
  const platform::Vec2 box = rect ? rect->size() : platform::Vec2{};
  if (label_->text() == fitted_ && box == box_) return;
  fit();
}

void TextFit::fit() {
  // Leaving before box_ and fitted_ are stored keeps the difference lateUpdate looks for, so the
  // fit is tried again.
  if (!label_ || !node().scene() || !node().scene()->hasServices()) return;
  const auto* rect = node().get<platform::ui::RectTransform>();
  box_ = rect ? rect->size() : platform::Vec2{};
  fitted_ = label_->text();
  // Starting from fontSize, not the label's current size, lets the text grow back once it is
  // shorter.
  label_->fontSize = rect ? fittingSize(*label_, fontSize, box_, services().text) : fontSize;
}

TextFit& fitText(platform::ui::Label& label) {
  auto& fit = label.node().add<TextFit>();
  fit.fontSize = label.fontSize;
  return fit;
}

// Labels that have a fitter are passed over, so a second call adds none twice.
void fitLabels(platform::Node& root) {
  if (auto* label = root.get<platform::ui::Label>();
      label && root.get<platform::ui::RectTransform>() && !root.get<TextFit>())
    fitText(*label);
  for (size_t i = 0; i < root.childCount(); ++i) fitLabels(*root.child(i));
}

}  // namespace game
