#include <string>

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/animations.h"
#include "scenes/feature_panels.h"
#include "scenes/slot_layout.h"
#include "scenes/widgets.h"
#include "slot/pay_table.h"

namespace game {

namespace ui = platform::ui;
using namespace slot_layout;

namespace {
// The badge art (440 x 300) at the side column's width, the two lines of its hint under it,
// and the grid's cells, which split the column's width in five.
constexpr platform::Vec2 kBadgeSize{kSideWidth, kSideWidth * 300 / 440};
constexpr float kHintHeight = 52;
constexpr float kGridCell = kSideWidth / 5;
}  // namespace

void buildBoosterPanel(platform::Node& canvas, PayTable& table) {
  platform::TriggerLog* log = &canvas.scene()->services().triggers;
  // The panel sits at the canvas origin, so its children's world positions are canvas
  // offsets from the centre, as the Other step expects when it moves them.
  platform::Node& panel = canvas.createChild("BoosterPanel");
  ui::stretch(panel);

  // The badge and its countdown take turns in the right-hand column, beside the reels, so
  // neither hides the winning lines nor the win shown over them.
  const platform::Vec2 column{640 - kSideMargin - kSideWidth / 2, kWindowCentreOffset.y};

  // Child 0, the badge: the Other step puts it over the middle cell of the grid. The
  // frame-sequence player (GifImage) belongs on this node; FXBooster sends it "Gif" to start
  // its frames over. Until then the picture pulses. Its hint hangs under it, in the column.
  ui::UiImage& badge = makeImage(panel, "BoosterBadge", "art/ui/booster_badge");
  ui::place(badge.node(), ui::Anchor::Center, column, kBadgeSize);
  badge.node().add<platform::Animator>(featureAnimation(0.4f, std::nullopt, platform::AnimatorPulse{0.07f, 0.7f}), log);
  ui::Label& hint = makeLabel(badge.node(), "BoosterHint", "DOUBLE EXPERIENCE FOR 2 MINUTES", 20);
  ui::place(hint.node(), ui::Anchor::Bottom, {0, -kHintHeight}, {kSideWidth, kHintHeight});
  hint.wrap = true;

  // Child 1, the countdown, in the same column.
  ui::UiImage& countdown = makePanel(panel, "BoosterCountdown");
  ui::place(countdown.node(), ui::Anchor::Center, column, {kSideWidth, 150});
  countdown.node().add<platform::Animator>(featureAnimation(0.95f, platform::Vec3{60, 0, 0}), log);
  ui::UiImage& bolt = makeImage(countdown.node(), "BoosterIcon", "art/ui/booster_icon");
  ui::place(bolt.node(), ui::Anchor::Top, {0, 26}, {64, 64});
  ui::Label& text = makeLabel(countdown.node(), "BoosterLabel", "", 24);
  ui::stretch(text.node(), {26, 26, 40, 24});
  text.wrap = true;

  // Child 2 is free; the grid has to stay child 3, where the Other step looks for it.
  ui::rectOf(panel.createChild("Reserved"));

  // Child 3, a grid of 3 rows of 5 cells (cell 7 in the middle) around the badge's place in
  // the column, once it stands at the origin.
  platform::Node& grid = panel.createChild("BoosterGrid");
  ui::place(grid, ui::Anchor::Center, {0, 0}, {5 * kGridCell, 3 * kGridCell});
  for (int row = 0; row < 3; ++row)
    for (int reel = 0; reel < 5; ++reel) {
      platform::Node& cell = grid.createChild("Cell" + std::to_string(row * 5 + reel));
      const platform::Vec2 at{column.x + static_cast<float>(reel - 2) * kGridCell,
                              column.y + static_cast<float>(1 - row) * kGridCell};
      ui::place(cell, ui::Anchor::Center, at, {kGridCell, kGridCell});
    }

  for (SettingBonus& b : table.settingBonus)
    if (b.tyleStyle == TyleStyle::Other) b.bonusObj = &panel;
}

}  // namespace game
