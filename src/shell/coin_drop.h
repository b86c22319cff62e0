#pragma once

#include "platform/scene/component.h"

namespace platform {
class Animator;
class Node;
namespace ui {
class SpriteRenderer;
}
}  // namespace platform

namespace game {

// A coin-drop sprite animation with a title, shown for `delayTime` seconds by ShowMotion.
class CoinDrop : public platform::Component {
 public:
  float delayTime = 1;
  platform::ui::SpriteRenderer* sr = nullptr;
  platform::Animator* animator = nullptr;
  platform::Node* fxTitleObject = nullptr;

  void ShowMotion();
  void StopMotion();
  void DisplayFxTitle(bool isON);

 protected:
  void start() override;
};

}  // namespace game
