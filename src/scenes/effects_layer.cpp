#include "scenes/effects_layer.h"

#include <string>

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/place.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "shell/coin_fly.h"
#include "shell/gif_image.h"
#include "shell/object_emitter.h"
#include "slot/pay_data.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

namespace ui = platform::ui;
using platform::Node;
using platform::Vec3;

void buildEffectsLayer(platform::Scene& scene, Node& canvas, SlotMachine& m, Vec3 reelWindowCentre,
                       float reelWindowHeight, float windowCentreY) {
  platform::Resources& resources = scene.services().resources;
  const platform::PictureRef coin = resources.load("art/ui/coin");
  const platform::PictureRef star = resources.load("art/ui/star");

  // ---- the jackpot's burst: coins and stars thrown up from behind the bottom bar ----
  Node& burst = scene.root().createChild("JackpotBurst");
  burst.setWorldPosition(reelWindowCentre - Vec3{0, reelWindowHeight / 2 + 0.6f, 0});
  auto& emitter = burst.add<ObjectEmitter>();
  auto pieces = std::make_shared<int>(0);
  emitter.prefab = platform::makePrefab("BurstCoin", [coin, star, pieces](Node& n) {
    auto& sprite = n.add<ui::SpriteRenderer>();
    // Every fifth piece a star, so the burst glitters rather than being all coins.
    sprite.setPicture(++*pieces % 5 == 0 ? star : coin);
    sprite.size = {0.6f, 0.6f};
    sprite.sortingOrder = 30;
  });
  m.effectWin = {&burst};

  // ---- the win text over the reels; it fades and hides itself at its end ----
  Node& fx = canvas.createChild("FxImage");
  ui::place(fx, ui::Anchor::Bottom, {0, windowCentreY - 120}, {720, 240});
  auto& fxPicture = fx.add<ui::UiImage>();
  fxPicture.raycastTarget = false;
  fxPicture.preserveAspect = true;
  // Its first frame until a sequence is chosen, so the node never shows a bare rectangle.
  if (auto first = resources.loadAll("frames/WinText/jackpot"); !first.empty()) fxPicture.setPicture(first[0]);
  auto& text = fx.add<GifImage>();
  text.gifPath.clear();
  text.blurHide = true;
  text.timeWait = 0.1f;
  fx.setActive(false);
  m.fxImage = &fx;
  m.pathTextWin = {"frames/WinText/nice_win", "frames/WinText/great_win", "frames/WinText/big_win",
                   "frames/WinText/mega_win", "frames/WinText/jackpot"};

  m.jackpotEffect = [&m] {
    if (!m.effectWin.empty())
      if (auto* e = m.effectWin[0]->get<ObjectEmitter>()) {
        e->duration = 2 * PayData::timeShowChoise;
        e->count = static_cast<int32_t>(e->duration * 25);
        e->Play();
      }
    if (m.fxImage && m.pathTextWin.size() > 4)
      if (auto* gif = m.fxImage->get<GifImage>()) {
        gif->gifPath = m.pathTextWin[4];
        // Already showing: start the sequence again, as switching it on would.
        if (m.fxImage->activeSelf()) {
          gif->ChangeAnpha(1);
          gif->Gif();
        } else {
          m.fxImage->setActive(true);
        }
      }
  };

  // ---- coins flying from the win well to the balance when money rises ----
  Node& flyNode = canvas.createChild("CoinFly");
  ui::stretch(flyNode);
  // Right above the main panel and under every other: coins cross the reels on their way to
  // the balance but never cover a panel the player is reading.
  if (m.mainGame && m.mainGame->parent() == &canvas) flyNode.setSiblingIndex(m.mainGame->siblingIndex() + 1);
  auto& fly = flyNode.add<CoinFly>();
  fly.sound = scene.services().sound.clip("coin_stream");
  Node& from = flyNode.createChild("CoinStart");
  ui::place(from, ui::Anchor::Center, {-466, -290}, {10, 10});
  Node& to = flyNode.createChild("CoinEnd");
  ui::place(to, ui::Anchor::Center, {0, 316}, {10, 10});
  fly.startPos = &from;
  fly.endPos = &to;
  fly.objFly = platform::makePrefab("FlyCoin", [coin](Node& n) {
    auto& image = n.add<ui::UiImage>();
    image.setPicture(coin);
    image.raycastTarget = false;
    ui::place(n, ui::Anchor::Center, {0, 0}, {40, 40});
  });
  // Both wells sit on the main panel: while a feature panel hides it, coins would cross the
  // feature to reach nothing, so the feature shows its own pay.
  m.coinFly = [&fly, &m](int seconds) {
    if (m.mainGame)
      if (auto* panel = m.mainGame->get<platform::Animator>(); panel && panel->currentState() == "Hidden") return;
    fly.RunAnim(static_cast<float>(seconds));
  };

  // ---- the booster's badge plays its frames; FXBooster starts them over as it opens ----
  for (const SettingBonus& b : m.payTable->settingBonus) {
    if (b.tyleStyle != TyleStyle::Other || !b.bonusObj || b.bonusObj->childCount() == 0) continue;
    Node& badge = *b.bonusObj->child(0);
    if (badge.get<GifImage>()) continue;
    if (auto* image = badge.get<ui::UiImage>()) image->preserveAspect = true;
    badge.add<GifImage>().gifPath = "frames/Booster";
  }

  // ---- a highlighted cell plays its symbol's frames ----
  m.choiceFrames = [](Node& layer, const std::string& gifPath) {
    auto* gif = layer.get<GifImage>();
    if (!gif) gif = &layer.add<GifImage>();
    gif->gifPath = gifPath;
  };
}

}  // namespace game
