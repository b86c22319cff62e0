#pragma once

#include "platform/component.h"

namespace game {

// The lobby's controller: opens the machines and quits on the back key. The machine buttons
// are numbered as the lobby shows them, which is not the order of the scene names.
class LobbyManager : public platform::Component {
 public:
  void LoadGame1();  // "Game2"
  void LoadGame2();  // "Game3"
  void LoadGame3();  // "Game"

 protected:
  void update(float dt) override;
};

}  // namespace game
