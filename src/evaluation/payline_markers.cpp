#include "evaluation/payline_markers.h"

#include "evaluation/highlight_line.h"
#include "platform/scene/node.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"
#include "slot/slot_machine.h"

namespace game {

namespace {
// A line in play: a purple disc with its number in gold, as the bars' wells; out of play both
// fade. A line drawn now: a disc of its colour, the number in the gold outline's brown.
struct Look {
  platform::Color disc, number;
};
constexpr Look kInPlay{{0.2f, 0.08f, 0.33f, 1}, {1.0f, 0.851f, 0.4f, 1}};
constexpr Look kOutOfPlay{{0.2f, 0.18f, 0.24f, 0.6f}, {0.6f, 0.56f, 0.66f, 0.6f}};
constexpr platform::Color kInk{0.24f, 0.13f, 0.02f, 1};
constexpr float kLitScale = 1.25f;

void show(PaylineMarkers::Marker& m, const Look& look, float scale) {
  if (m.disc) {
    m.disc->color = look.disc;
    m.disc->node().setLocalScale({scale, scale, 1});
  }
  if (m.number) m.number->setColor(look.number);
}
}  // namespace

void PaylineMarkers::lateUpdate(float) {
  const int32_t lanes = machine ? machine->lanes : 0;
  for (size_t k = 0; k < markers.size(); ++k) {
    const int32_t line = static_cast<int32_t>(k) + 1;
    const HighlightLine* lit = nullptr;
    for (size_t i = 0; drawers && i < drawers->childCount() && !lit; ++i)
      if (const auto* d = drawers->child(i)->get<HighlightLine>(); d && d->lineNumber == line && d->shown()) lit = d;
    const Look look = lit ? Look{lit->color(), kInk} : line <= lanes ? kInPlay : kOutOfPlay;
    for (Marker& m : markers[k]) show(m, look, lit ? kLitScale : 1.0f);
  }
}

}  // namespace game
