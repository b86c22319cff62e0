#pragma once

#include <array>
#include <vector>

#include "platform/scene/component.h"

namespace platform {
class Node;
namespace ui {
class Label;
class UiImage;
}  // namespace ui
}  // namespace platform

namespace game {

class SlotMachine;

// The numbered markers of the nine paylines at both sides of the reels. The lines in play
// show their numbers on gold discs and the others dimmed; while a line is drawn its two
// markers take its colour and grow a little, so the player reads which line paid.
class PaylineMarkers : public platform::Component {
 public:
  struct Marker {
    platform::ui::UiImage* disc = nullptr;
    platform::ui::Label* number = nullptr;
  };
  SlotMachine* machine = nullptr;
  // Where the line drawers live: the scene's own and the copies made for several lines.
  platform::Node* drawers = nullptr;
  // By line (index 0 is line 1): the marker at the left and the one at the right.
  std::vector<std::array<Marker, 2>> markers;

 protected:
  void lateUpdate(float) override;
};

}  // namespace game
