/*
 * Builds the side panel that counts free spins and works out where the mystery card comes to rest
 * on it. The panel is placed from the same window centre and side-column constants as that rest
 * point, so card and well line up without either reading the other's node.
 */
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
#include "slot/slot_machine.h"

namespace game {

namespace ui = platform::ui;
using namespace slot_layout;

namespace {
constexpr platform::Vec2 kPanelSize{kSideWidth, 350};
// The mystery card rests this far below the panel's top edge.
constexpr float kCardBelowTop = 132;
}  // namespace

// Measured from the canvas centre, so 640 is taken off the column's middle, which is counted from
// the left edge.
platform::Vec2 mysteryRestOffset() {
  return {kSideMargin + kSideWidth / 2 - 640, kWindowCentreOffset.y};
}

void buildFreeSpinsPanel(platform::Node& mainGame, SlotMachine& m) {
  ui::UiImage& panel = makePanel(mainGame, "FreeSpinsPanel");
  // Puts the top edge kCardBelowTop above the window centre, whatever the panel's height: 132 -
  // 175 + 175 = 132.
  const float centreY = kWindowCentreOffset.y + kCardBelowTop - kPanelSize.y / 2;
  ui::place(panel.node(), ui::Anchor::Left, {kSideMargin, centreY}, kPanelSize);
  panel.node().add<platform::Animator>(featureAnimation(0.9f), &mainGame.scene()->services().triggers);

  ui::Label& caption = makeLabel(panel.node(), "FreeSpinsCaption", "FREE SPINS", 26, palette::kGold);
  ui::place(caption.node(), ui::Anchor::Top, {0, -18}, {230, 32});
  // A dark well the mystery card settles into.
  ui::UiImage& well = makeImage(panel.node(), "MysteryWell", "art/ui/mystery_well");
  // The well's top is 132 - 76 = 56 down; half its 152 height brings its middle to 132, the card's
  // centre.
  ui::place(well.node(), ui::Anchor::Top, {0, -(kCardBelowTop - 76)}, {152, 152});
  ui::Label& count = makeLabel(panel.node(), "FreeSpinsLabel", "0", 58);
  ui::place(count.node(), ui::Anchor::Bottom, {0, 44}, {230, 64});
  ui::Label& left = makeLabel(panel.node(), "FreeSpinsLeftCaption", "SPINS LEFT", 16, palette::kLilac);
  // Spans 22 to 44 px from the bottom, ending where the count begins.
  ui::place(left.node(), ui::Anchor::Bottom, {0, 22}, {230, 22});

  m.freeSpinsLabel = &count;
  m.freeSpinsObject = &panel.node();
}

}  // namespace game
