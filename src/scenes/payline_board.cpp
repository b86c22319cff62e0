/*
 * Turns the payline table into two columns of numbered discs on the reel frame. Positions are
 * worked out first, one list per side indexed by line, and the builder then makes a left and a
 * right disc for each line from the same index. It hands each pair to the PaylineMarkers
 * component, in line order, along with the machine and the drawers' node.
 */
#include "scenes/payline_board.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "evaluation/payline_markers.h"
#include "platform/scene/node.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/slot_layout.h"
#include "scenes/widgets.h"
#include "slot/pay_data.h"

namespace game {

namespace ui = platform::ui;
using namespace slot_layout;

namespace {
// The frame's border beside the window is 30 px wide; the markers sit on its middle.
constexpr float kMarkerX = kWindowPx.x / 2 + 15;
constexpr float kMarkerSize = 26;
constexpr float kMarkerPitch = 40;  // between the markers of one row

// The average row a line crosses over its reels. Row 0 is the top, so a smaller mean runs higher:
// rows 0, 1, 2, 1, 0 give 4 / 5 = 0.8.
float meanRow(size_t line) {
  const auto& rows = PayData::line[line];
  return static_cast<float>(std::accumulate(rows.begin(), rows.end(), 0)) / static_cast<float>(rows.size());
}

// The markers of one side: `reel` is the reel whose row a line's marker stands beside.
std::vector<platform::Vec2> side(size_t reel, float x) {
  std::vector<platform::Vec2> out(PayData::line.size());
  for (int32_t row = 0; row < 3; ++row) {
    std::vector<size_t> here;
    for (size_t k = 0; k < PayData::line.size(); ++k)
      if (PayData::line[k][reel] == row) here.push_back(k);
    // With no line on this row there is nothing to place, and the unsigned size() - 1 below would
    // wrap round.
    if (here.empty()) continue;
    std::stable_sort(here.begin(), here.end(), [](size_t a, size_t b) { return meanRow(a) < meanRow(b); });
    // Centres the stack on its row: three markers start at (3 - 1) / 2 * 40 = 40 and stand at +40,
    // 0 and -40, while a lone marker sits at 0.
    const float first = static_cast<float>(here.size() - 1) / 2 * kMarkerPitch;
    for (size_t i = 0; i < here.size(); ++i)
      out[here[i]] = {x, static_cast<float>(1 - row) * kCellPx + first - static_cast<float>(i) * kMarkerPitch};
  }
  return out;
}
}  // namespace

PaylineEnds paylineEnds() { return {side(0, -kMarkerX), side(4, kMarkerX)}; }

void buildPaylineMarkers(platform::Node& mainGame, SlotMachine& m, platform::Node& drawers, const PaylineEnds& ends) {
  platform::Node& board = mainGame.createChild("PaylineMarkers");
  ui::stretch(board);
  auto& markers = board.add<PaylineMarkers>();
  markers.machine = &m;
  markers.drawers = &drawers;
  // Counts by the left list but indexes both, so `right` must be at least as long.
  for (size_t k = 0; k < ends.left.size(); ++k) {
    std::array<PaylineMarkers::Marker, 2> pair;
    for (size_t s = 0; s < 2; ++s) {
      const platform::Vec2 at = (s == 0 ? ends.left : ends.right)[k] + kWindowCentreOffset;
      const std::string name = std::string(s == 0 ? "LineMarkerLeft" : "LineMarkerRight") + std::to_string(k + 1);
      ui::UiImage& disc = makeImage(board, name, "art/ui/dot");
      ui::place(disc.node(), ui::Anchor::Center, at, {kMarkerSize, kMarkerSize});
      ui::Label& number = makeLabel(disc.node(), "Number", std::to_string(k + 1), 15);
      ui::stretch(number.node());
      pair[s] = {&disc, &number};
    }
    markers.markers.push_back(pair);
  }
}

}  // namespace game
