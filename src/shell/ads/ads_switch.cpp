/*
 * Reads and writes the one setting behind the house promotions. The toggle takes its first state
 * from the setting and writes each change back, while the ads read it through adsOff, so the two
 * sides need no direct link.
 */
#include "shell/ads/ads_switch.h"

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"
#include "scenes/widgets.h"

namespace game {

namespace ui = platform::ui;

namespace {
constexpr platform::Vec2 kToggleSize{236, 56};
constexpr float kBoxSide = 34;
}  // namespace

// A missing setting reads as 0, so promotions are on until the player turns them off.
bool adsOff(const platform::SettingsStore& settings) { return settings.getInt(kAdsOffKey, 0) == 1; }

void buildPromotionsToggle(platform::Node& canvas) {
  platform::SettingsStore& settings = canvas.scene()->services().settings;
  ui::UiImage& back = makePanel(canvas, "PromotionsToggle");
  back.raycastTarget = true;
  // Beside the banner, in the corner the machine list leaves free, at the banner's height.
  ui::place(back.node(), ui::Anchor::BottomRight, {-24, 29}, kToggleSize);

  ui::UiImage& box = makeImage(back.node(), "Box", "art/ui/mystery_well");
  ui::place(box.node(), ui::Anchor::Left, {16, 0}, {kBoxSide, kBoxSide});
  ui::UiImage& check = makeImage(box.node(), "Check", "art/ui/star");
  ui::stretch(check.node(), {4, 4, 4, 4});

  // The text starts at 16 + 34 + 10 = 60 px, right of the box, and is 236 - 60 - 20 = 156 px wide.
  ui::Label& name = makeLabel(back.node(), "Label", "Promotions", 21, palette::kLilac);
  ui::place(name.node(), ui::Anchor::Left, {16 + kBoxSide + 10, 0},
            {kToggleSize.x - 16 - kBoxSide - 10 - 20, kToggleSize.y - 8});

  auto& toggle = back.node().add<ui::Toggle>();
  toggle.checkmark = &check.node();
  // The state is set before the handler is added, so building the toggle does not write the
  // setting.
  toggle.setIsOn(!adsOff(settings), false);
  // The setting means "off" and the toggle means "on", hence the swap: on stores 0. The settings
  // are held by reference and must outlive the toggle.
  toggle.onValueChanged.add([&settings](bool on) {
    settings.setInt(kAdsOffKey, on ? 0 : 1);
    (void)settings.save();  // a failed save already says so on stderr
  });
}

}  // namespace game
