#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace game {

// The lobby's controller: opens the machines and quits on the back key. The machine buttons
// are numbered by the lobby places the machines' data files give them (as shipped, place 1
// is "Game2", place 2 "Game3" and place 3 "Game"), which is not the order of the scene names.
class LobbyManager : public platform::Component {
 public:
  // The machines' scenes in lobby order: place 1 first. The lobby's builder fills it from
  // the data files.
  std::vector<std::string> machines;

  void LoadGame1();  // place 1
  void LoadGame2();  // place 2
  void LoadGame3();  // place 3
  // Opens the machine in lobby place `place` (1 first); the cards past the third use it.
  // A place without a machine opens nothing and says so on stderr.
  void LoadPlace(int place);

 protected:
  void update(float dt) override;
};

}  // namespace game
