#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/media/resources.h"

namespace platform::ui {
class UiImage;
}

namespace game {

// A card's suit. Diamonds and Hearts are red, Spade and Clubs black.
enum class PokerType : int32_t { Diamonds = 0, Hearts = 1, Spade = 2, Clubs = 3 };

// One card dealt on the card table. Its picture is drawn edge-on as the card turns about its
// vertical axis: the canvas draws flat, so the face narrows with the cosine of the turn.
class ItemPoker : public platform::Component {
 public:
  platform::ui::UiImage* image = nullptr;  // on a child node, so the turn does not fight the scale tweens
  PokerType pokerType = PokerType::Diamonds;  // the face's suit once it is shown
  bool faceUp = false;

  void UpdateData(platform::PictureRef sp);

 protected:
  void lateUpdate(float dt) override;
};

}  // namespace game
