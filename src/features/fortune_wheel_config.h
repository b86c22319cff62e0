#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "features/fortune_wheel_curve.h"
#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"
#include "platform/math.h"
#include "platform/media/sound.h"

namespace platform {
class Node;
}

namespace game {

// The fortune wheel's designer settings (prizes, sector colours, turns, time, curve, tick and
// light pictures) and the building of its sectors: at creation it copies the first sector
// once per further prize and fills each with its prize, before the wheel collects them.
class FortuneWheelConfig : public platform::Component {
 public:
  static FortuneWheelConfig* Instance;

  // Coin prize of each sector, in sector order.
  std::vector<int32_t> prizes = std::vector<int32_t>(8, 0);
  // Face colour of each sector, repeating when shorter than the prizes; may be empty.
  std::vector<platform::Color> colors;
  // The first sector (carries WheelPart); the others are copies of it.
  platform::Node* wheelPart = nullptr;
  platform::ClipRef tingSound;
  int32_t speedMultiplier = 5;  // full turns of a spin
  int32_t duration = 5;         // seconds of a spin
  std::array<platform::PictureRef, 2> illuminatiDots;  // unlit, lit
  AnimationCurve animationCurve = AnimationCurve::linear();

  ~FortuneWheelConfig() override;

  // "3,000": digit grouping, no decimals.
  static std::string GetValueFormated(int64_t val);

 protected:
  void awake() override;
  void onDestroy() override;
};

}  // namespace game
