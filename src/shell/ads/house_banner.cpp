/*
 * Builds the house banner as one large button on its own canvas, with the card, texts and PLAY
 * sign as children. A BannerSwitch on that canvas follows the player's setting each frame, and a
 * click asks the scene manager for the promoted machine's scene.
 */
#include "shell/ads/house_banner.h"

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/widgets.h"
#include "shell/ads/ads_switch.h"
#include "shell/ads/promotions.h"
#include "shell/text_fit.h"

namespace game {

namespace ui = platform::ui;

namespace {
constexpr platform::Vec2 kBannerSize{728, 90};
constexpr float kEdgeGap = 12;
// The card art is 300 x 400; the banner shows it at its height less a margin.
constexpr platform::Vec2 kThumbSize{57, 76};
constexpr platform::Vec2 kPlaySize{150, 54};
// The card's margin, width and gap give 16 + 57 + 12 = 85. The text width below is 728 - 85 - 150
// - 28 = 465, where 28 is the PLAY sign's 16 px margin plus a 12 px gap.
constexpr float kTextLeft = 16 + kThumbSize.x + 12;
constexpr float kTextWidth = kBannerSize.x - kTextLeft - kPlaySize.x - 28;
}  // namespace

void BannerSwitch::update(float /*dt*/) {
  // This component sits on the canvas and not on the banner node, so it does not switch off its
  // own node.
  if (banner) banner->setActive(!adsOff(services().settings));
}

platform::Json BannerSwitch::dumpState() const {
  return {{"opens", opens}, {"shown", banner && banner->activeSelf()}};
}

platform::Node& buildHouseBanner(platform::Node& sceneRoot, const Promotion& promotion,
                                 platform::AdPosition position) {
  platform::Node& canvas = makeCanvas(*sceneRoot.scene(), "BannerCanvas");
  // Right over the scene's own canvas and under the panels' canvases, so an open panel's
  // shade covers the banner and a click on it cannot leave the scene from under a panel.
  platform::Node& root = sceneRoot.scene()->root();
  // "Canvas" is the default name from makeCanvas. With the main canvas at index 2, this one goes
  // to 3 and later canvases stay above it. A scene without that name leaves the banner's canvas
  // where it was created.
  if (platform::Node* main = root.find("Canvas")) canvas.setSiblingIndex(main->siblingIndex() + 1);
  ui::UiImage& back = makePanel(canvas, "BannerButton");
  back.raycastTarget = true;
  const bool top = position == platform::AdPosition::Top;
  // Positive y points up, so the 12 px gap is negative at the top edge and positive at the bottom
  // one.
  ui::place(back.node(), top ? ui::Anchor::Top : ui::Anchor::Bottom,
            {0, top ? -kEdgeGap : kEdgeGap}, kBannerSize);
  platform::Node& banner = back.node();

  ui::UiImage& card = makeImage(banner, "Card", promotion.card);
  card.preserveAspect = true;
  ui::place(card.node(), ui::Anchor::Left, {16, 0}, kThumbSize);

  ui::Label& headline = makeLabel(banner, "Headline", "NOW ON THE FLOOR", 16, palette::kLilac);
  ui::place(headline.node(), ui::Anchor::TopLeft, {kTextLeft, -10}, {kTextWidth, 24});
  ui::Label& title = makeLabel(banner, "Title", "", 30, palette::kGold);
  ui::place(title.node(), ui::Anchor::BottomLeft, {kTextLeft, 10}, {kTextWidth, 44});
  setFittedText(title, promotion.title, 30, sceneRoot.scene()->services().text);

  // A plain image, not a button: it lets hits through, so a click on PLAY reaches the banner
  // behind it.
  ui::UiImage& play = makeImage(banner, "Play", "art/ui/button_green_normal");
  ui::place(play.node(), ui::Anchor::Right, {-16, 0}, kPlaySize);
  ui::Label& playText = makeLabel(play.node(), "Label", "PLAY", 26);
  ui::stretch(playText.node());

  auto& button = banner.add<ui::Button>();
  // Slightly darkened at rest, so that full white on hover reads as a highlight.
  button.looks.normal = {0.94f, 0.94f, 0.94f, 1};
  button.looks.hover = {1, 1, 1, 1};
  addClickSound(button);
  platform::SceneManager* scenes = &sceneRoot.scene()->services().scenes;
  // The handler keeps its own copy of the scene value, because `promotion` is only borrowed for
  // this call.
  button.onClick.add([scenes, scene = promotion.scene] { scenes->load(scene); });

  auto& bannerSwitch = canvas.add<BannerSwitch>();
  bannerSwitch.banner = &banner;
  bannerSwitch.opens = promotion.scene;
  // Sets the right state at once, so the banner does not depend on the switch's first update to be
  // hidden.
  banner.setActive(!adsOff(sceneRoot.scene()->services().settings));
  return banner;
}

}  // namespace game
