#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/math.h"

namespace platform {
class TextMetrics;
struct TextRun;
namespace ui {
class Label;
}
}  // namespace platform

namespace game {

// The size of `runs` drawn at `fontSize` as the renderer lays them out: a line per newline
// and, with `wrapWidth` > 0, lines broken between words so that none is wider unless a
// single word alone is.
platform::Vec2 measureBlock(const std::vector<platform::TextRun>& runs, float fontSize, float wrapWidth,
                            const platform::TextMetrics& metrics);

// Sets a label's text at `fontSize`, or smaller when that would run past the label's box
// (its width, and its height with all its lines), so a long number stays inside its box
// instead of spilling over its neighbours. Only the game's own texts may be set with
// richText on; its markup is not measured.
void setFittedText(platform::ui::Label& label, std::string_view text, float fontSize,
                   const platform::TextMetrics& metrics, bool richText = false);

// Keeps the label on its node inside its box whoever sets its text: a balance counting up,
// a bet stepping, a win paid. The label is drawn at `fontSize` (its size when the fitter was
// added) or, when the text would not fit, at the largest smaller size that does, with the
// measure the renderer draws with. The fit is redone only when the text or the box changes.
class TextFit : public platform::Component {
 public:
  float fontSize = 0;

 protected:
  void start() override;
  void lateUpdate(float) override;

 private:
  void fit();
  platform::ui::Label* label_ = nullptr;
  std::string fitted_;
  platform::Vec2 box_{};
};

// Adds a TextFit to the label's node at the label's current size.
TextFit& fitText(platform::ui::Label& label);

// Adds a TextFit to every label under `root` that has a box and none yet: a scene builder
// calls it once it has laid everything out, so no text of the scene spills out of its box.
void fitLabels(platform::Node& root);

}  // namespace game
