/*
 * Builds the free top-up panel on a slot scene's canvas and leaves its animator with the machine.
 * Nothing here opens it: the machine's `offerOpen` decides whether a click on either button
 * counts. Both answers end in CloseOffer, and CLAIM adds the coins just before it.
 */
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/animations.h"
#include "scenes/feature_panels.h"
#include "scenes/widgets.h"
#include "slot/slot_machine.h"

namespace game {

namespace ui = platform::ui;

namespace {
// A player who runs low is topped up for free, so that the game goes on.
constexpr double kTopUp = 1000000;
}  // namespace

void buildSpecialOffer(platform::Node& canvas, SlotMachine& m) {
  platform::Node& offer = canvas.createChild("SpecialOffer");
  ui::stretch(offer);
  // The dimmed backdrop takes the clicks meant for the game underneath.
  offer.add<ui::UiImage>().setPicture(canvas.scene()->services().resources.load("art/ui/backdrop_dim"));
  // The animator sits on the full-canvas node, so backdrop and panel play as one.
  platform::Animator* animator =
      &offer.add<platform::Animator>(featureAnimation(0.9f), &canvas.scene()->services().triggers);

  ui::UiImage& frame = makePanel(offer, "OfferPanel");
  ui::place(frame.node(), ui::Anchor::Center, {0, 0}, {580, 430});
  platform::Node& body = frame.node();

  ui::Label& title = makeLabel(body, "OfferTitle", "SPECIAL OFFER", 42, palette::kGold);
  ui::place(title.node(), ui::Anchor::Top, {0, -38}, {500, 52});
  ui::Label& line = makeLabel(body, "OfferSubtitle", "RUNNING LOW? HAVE A FREE TOP-UP", 19, palette::kLilac);
  ui::place(line.node(), ui::Anchor::Top, {0, -92}, {500, 26});
  ui::UiImage& coin = makeImage(body, "OfferCoin", "art/ui/coin");
  ui::place(coin.node(), ui::Anchor::Center, {-150, 8}, {104, 104});
  // Fixed text, not formatted from kTopUp: change the two together, or the panel promises a sum
  // other than the one CLAIM pays.
  ui::Label& amount = makeLabel(body, "OfferAmount", "1,000,000", 54, palette::kGoldHighlight);
  // The box spans x -92 to 208 about the centre, 6 px clear of the coin, which ends at -98.
  ui::place(amount.node(), ui::Anchor::Center, {58, 22}, {300, 64});
  ui::Label& coins = makeLabel(body, "OfferCoins", "COINS", 24, palette::kGold);
  ui::place(coins.node(), ui::Anchor::Center, {58, -22}, {300, 30});

  ui::Button& claim = makeButton(body, "OfferClaimButton", "CLAIM", ButtonArt::Green);
  ui::place(claim.node(), ui::Anchor::Bottom, {0, 40}, {240, 80});
  // The panel stays clickable while it fades out; only the first answer counts.
  claim.onClick.add([&m] {
    if (!m.offerOpen) return;
    m.PlusMoney(kTopUp);
    m.CloseOffer();
  });
  ui::Button& close = makePictureButton(body, "OfferCloseButton", "art/ui/close", {56, 56});
  // Positive offsets from this corner push the button 14 px out past the frame.
  ui::place(close.node(), ui::Anchor::TopRight, {14, 14}, {56, 56});
  close.onClick.add([&m] {
    if (m.offerOpen) m.CloseOffer();
  });

  // A plain pointer: the offer node holds the animator, so the machine must not use it once that
  // node is gone.
  m.specialOffer = animator;
}

}  // namespace game
