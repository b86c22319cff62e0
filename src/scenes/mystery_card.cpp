#include "features/floating.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/animations.h"
#include "scenes/feature_panels.h"
#include "scenes/slot_layout.h"
#include "scenes/widgets.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

namespace ui = platform::ui;
using namespace slot_layout;

void buildMysteryCard(platform::Node& canvas, SlotMachine& m) {
  platform::Services& services = canvas.scene()->services();
  // Centred on the reel window: the card flickers there before it moves to its place.
  platform::Node& group = canvas.createChild("CardRandom");
  ui::place(group, ui::Anchor::Center, kWindowCentreOffset, ui::Canvas::kDesignSize);

  // Child 0, the announcement, switched on only while it shows.
  ui::UiImage& announce = makeImage(group, "Announcement", "art/ui/announce_mystery");
  ui::place(announce.node(), ui::Anchor::Center, {0, 0}, {600, 260});
  announce.node().add<platform::Animator>(featureAnimation(0.5f, std::nullopt, platform::AnimatorPulse{0.05f, 0.9f}),
                                          &services.triggers);
  announce.node().setActive(false);

  // Child 1, the card with the mystery symbol.
  platform::Node& cardNode = group.createChild("MysteryCard");
  ui::place(cardNode, ui::Anchor::Center, {0, 0}, {124, 124});
  ui::UiImage& card = cardNode.add<ui::UiImage>();
  card.raycastTarget = false;
  // Shows the first symbol until a flicker gives it the mystery one; it is hidden till then.
  if (!m.payTable->settingPays.empty()) card.setPicture(m.payTable->settingPays.front().sprite);
  // A frame over the symbol, so that the card stands out from the reel cells it passes.
  ui::UiImage& frame = makeImage(cardNode, "MysteryFrame", "art/ui/mystery_frame");
  ui::stretch(frame.node(), {-18, -18, -18, -18});
  card.node().add<platform::Animator>(featureAnimation(0.3f), &services.triggers);
  auto& floating = card.node().add<Floating>();
  floating.floatStrength = 6;
  floating.speed = 2.5f;

  // Child 2, the resting place in the free-spin panel.
  platform::Node& rest = group.createChild("MysteryRest");
  const platform::Vec2 offset = mysteryRestOffset();
  ui::place(rest, ui::Anchor::Center, {offset.x - kWindowCentreOffset.x, offset.y - kWindowCentreOffset.y},
            {124, 124});

  m.cardRandom = &group;
  m.spritesRandom.clear();
  for (const char* picture : {"art/ui/announce_free_spins", "art/ui/announce_more_spins", "art/ui/announce_mystery"})
    m.spritesRandom.push_back(services.resources.load(picture));
}

}  // namespace game
