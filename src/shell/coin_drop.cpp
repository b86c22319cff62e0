/*
 * Shows a sprite animation and its title together and hides both after delayTime. The renderer and
 * animator are looked up on the node at start; without a renderer ShowMotion does nothing.
 */
#include "shell/coin_drop.h"

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/ui/sprite_renderer.h"

namespace game {

void CoinDrop::start() {
  sr = node().get<platform::ui::SpriteRenderer>();
  animator = node().get<platform::Animator>();
  DisplayFxTitle(false);
}

void CoinDrop::ShowMotion() {
  if (!sr) return;
  sr->setEnabled(true);
  if (animator) animator->play("CoinDrop");
  DisplayFxTitle(true);
  delay(delayTime, [this] {
    // StopMotion leaves the title alone, so it is hidden separately.
    StopMotion();
    DisplayFxTitle(false);
  });
}

void CoinDrop::StopMotion() {
  if (sr) sr->setEnabled(false);
  if (animator) animator->play("Stop");
}

void CoinDrop::DisplayFxTitle(bool isON) {
  if (fxTitleObject) fxTitleObject->setActive(isON);
}

}  // namespace game
