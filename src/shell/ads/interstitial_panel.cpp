/*
 * Builds the interstitial on a canvas of its own and runs it until it closes. Each update adds the
 * frame time to shownFor_, and showCountdown turns that into either a number of seconds or a close
 * button. The panel ends through the close button, through a change of scene after PLAY, or by
 * itself when play resumes or promotions are turned off.
 */
#include "shell/ads/interstitial_panel.h"

#include <cmath>
#include <string>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "scenes/machines.h"
#include "scenes/widgets.h"
#include "shell/ads/ads_switch.h"
#include "shell/ads/play_idle.h"
#include "shell/ads/promotions.h"
#include "shell/text_fit.h"

namespace game {

namespace ui = platform::ui;

namespace {
constexpr platform::Vec2 kFrameSize{520, 640};
constexpr platform::Vec2 kCardSize{255, 340};
constexpr platform::Vec2 kCloseSize{56, 56};
}  // namespace

void InterstitialPanel::Close() {
  // The canvas goes with it; it was made for this panel alone.
  platform::Node* canvas = node().parent();
  (canvas ? *canvas : node()).destroy();
}

platform::Json InterstitialPanel::dumpState() const {
  return {{"opens", opens}, {"shownFor", shownFor_}, {"closable", closeButton && closeButton->activeSelf()}};
}

void InterstitialPanel::showCountdown() {
  // Frame times summed in floats fall a hair short of whole seconds.
  const float left = kCloseDelay - shownFor_ - 1e-3f;
  const bool closable = left <= 0;
  if (closeButton) closeButton->setActive(closable);
  if (countdownWell) countdownWell->setActive(!closable);
  if (countdown && !closable)
    countdown->setText(std::to_string(static_cast<int>(std::ceil(left))), false);
}

void InterstitialPanel::update(float dt) {
  // After Close the node may still be updated before it is gone; this keeps it from closing twice.
  if (node().destroyPending()) return;
  // Checked before the countdown, so play always wins: the panel goes away even while the player
  // could not yet close it.
  if (!playIsIdle() || adsOff(services().settings)) {
    Close();
    return;
  }
  shownFor_ += dt;
  showCountdown();
}

InterstitialPanel& buildInterstitialPanel(platform::Node& sceneRoot, const Promotion& promotion) {
  platform::Scene& scene = *sceneRoot.scene();
  // HouseAds::mayInterrupt looks for this name to tell that an interstitial is open, so the two
  // must stay the same.
  platform::Node& canvas = makeCanvas(scene, "InterstitialCanvas");
  ui::UiImage& shade = makeImage(canvas, "InterstitialPanel", "art/ui/backdrop_dim");
  shade.raycastTarget = true;  // the scene under it takes no clicks
  ui::stretch(shade.node());
  platform::Node& panel = shade.node();
  // Added before the children, so the close handler and the countdown pointers below have a
  // component to refer to.
  auto& self = panel.add<InterstitialPanel>();
  self.opens = promotion.scene;

  ui::UiImage& frame = makePanel(panel, "Frame");
  ui::place(frame.node(), ui::Anchor::Center, {0, 0}, kFrameSize);
  platform::Node& f = frame.node();

  // The headline is 520 - 2 x 84 = 352 px wide. The close button reaches 18 + 56 = 74 px in from
  // the right edge, which leaves 10 px between them.
  ui::Label& headline = makeLabel(f, "Headline", "", 30, palette::kGold);
  // Clear of the close button's corner on both sides, so it stays centred.
  ui::place(headline.node(), ui::Anchor::Top, {0, -28}, {kFrameSize.x - 2 * 84, 44});
  setFittedText(headline, "TRY SOMETHING NEW", 30, scene.services().text);

  ui::UiImage& card = makeImage(f, "Card", promotion.card);
  card.preserveAspect = true;
  ui::place(card.node(), ui::Anchor::Top, {0, -84}, kCardSize);
  // The machine's name on the card's own plate, as the lobby shows it.
  ui::Label& title = makeLabel(card.node(), "Title", "", 26, palette::kGold);
  // The anchors tie the label to a part of the card, so it follows the card's size; the negative
  // sizeDelta makes it 12 px narrower and 6 px shorter than the plate.
  ui::RectTransform& plate = ui::rectOf(title.node());
  plate.anchorMin = kCardPlateMin;
  plate.anchorMax = kCardPlateMax;
  plate.sizeDelta = {-12, -6};
  setFittedText(title, promotion.title, 26, scene.services().text);

  ui::Label& pitch = makeLabel(f, "Pitch", "Its reels are warmed up and waiting", 22, palette::kLilac);
  pitch.setBold(false);
  // Below the card: its offset, its height and a gap make 84 + 340 + 14 = 438 px from the frame's
  // top.
  ui::place(pitch.node(), ui::Anchor::Top, {0, -84 - kCardSize.y - 14}, {kFrameSize.x - 64, 32});

  ui::Button& play = makeButton(f, "InterstitialPlayButton", "PLAY", ButtonArt::Green);
  ui::place(play.node(), ui::Anchor::Bottom, {0, 34}, {240, 80});
  platform::SceneManager* scenes = &scene.services().scenes;
  // Only loads the scene and does not call Close, as the panel belongs to the scene being left.
  play.onClick.add([scenes, target = promotion.scene] { scenes->load(target); });

  ui::Button& close = makePictureButton(f, "InterstitialCloseButton", "art/ui/close", kCloseSize);
  ui::place(close.node(), ui::Anchor::TopRight, {-18, -18}, kCloseSize);
  // Holds a reference to the panel's component, which is sound because the button is a descendant
  // of the panel's node and is destroyed with it.
  close.onClick.add([&self] { self.Close(); });
  self.closeButton = &close.node();

  // Same place and size as the close button it stands in for. As a plain image it takes no hits,
  // so early clicks land on what is behind it in the panel.
  ui::UiImage& well = makeImage(f, "InterstitialCountdown", "art/ui/mystery_well");
  ui::place(well.node(), ui::Anchor::TopRight, {-18, -18}, kCloseSize);
  ui::Label& count = makeLabel(well.node(), "Seconds", "", 28, palette::kLilac);
  ui::stretch(count.node());
  self.countdownWell = &well.node();
  self.countdown = &count;
  // Run once here, after both pointers are set, so the panel first appears with the number filled
  // in and only one of the two corner pieces active.
  self.showCountdown();
  return self;
}

}  // namespace game
