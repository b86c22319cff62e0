#include "shell/text_fit.h"

#include <algorithm>

#include "platform/draw_list.h"
#include "platform/node.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace game {

void setFittedText(platform::ui::Label& label, std::string_view text, float fontSize,
                   const platform::TextMetrics& metrics, bool richText) {
  label.setText(text, richText);
  label.fontSize = fontSize;
  const auto* rect = label.node().get<platform::ui::RectTransform>();
  if (!rect) return;
  const float room = rect->size().x;
  // Glyph widths do not scale exactly with the size, so measure again after each shrink.
  for (int tries = 0; tries < 4; ++tries) {
    const float width = metrics.measure(label.runs(), label.fontSize).x;
    if (width <= room || width <= 0 || label.fontSize <= 1) return;
    label.fontSize = std::max(1.0f, label.fontSize * room / width * (tries == 0 ? 1.0f : 0.95f));
  }
}

}  // namespace game
