#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "features/fortune_wheel_lights.h"
#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"
#include "platform/time/sequence.h"
#include "platform/media/sound.h"

namespace platform {
class Node;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace platform

namespace game {

class WheelPart;

// The ring of lights leaves kLightGap places empty after its first kLightsBeforeGap lights.
inline constexpr int32_t kLightsBeforeGap = 7;
inline constexpr int32_t kLightGap = 7;
// Degrees between neighbouring places of a ring of `lights`, the gap's places counted.
// Integer degrees, as the wheel's sectors are.
int32_t anglePerLightFor(int32_t lights);

// The lobby's fortune wheel: a coin wheel with its own balance (kept under "COINS_COUNT",
// apart from the machines' balance), a 300-coin spin that turns the wheel under the
// configuration's curve, pays the sector that rests under the pointer and counts the coin
// label up to the new balance, rim pins that tick against the pointer, and a ring of lights
// that blinks at rest and chases round during a spin.
class FortuneWheel : public platform::Component, public platform::DumpSource {
 public:
  static FortuneWheel* Instance;
  static constexpr const char* COINS_COUNT = "COINS_COUNT";
  static constexpr int32_t kDefaultCoins = 3000;
  static constexpr float kCountUpSeconds = 1.5f;

  platform::ui::Button* spinButton = nullptr;
  platform::ui::Label* coinsText = nullptr;
  platform::ui::Label* selectedText = nullptr;
  platform::Node* wheelToRotate = nullptr;
  platform::Node* wheelPartsParent = nullptr;
  platform::Node* lightsParent = nullptr;
  int32_t cost = 300;

  ~FortuneWheel() override;

  // The spin button's handler: charges the price and spins; refused when the coins fall short
  // or a spin is running.
  void onClickSpinNow();
  // Spins without charging; nothing while a spin runs or when the wheel has no prizes.
  void StartSpin();
  void GivePrize();
  // One tick from the first idle voice of the pool; dropped when all are busy.
  void PlayHitClip();
  void HitStart(const platform::PictureRef& sp);
  // The idle blink (true) or the spin's chasers (false).
  void AnimateWheel(bool playAnim);

  int32_t Coins() const { return _coins; }
  // Saturates at 0 and at the 32-bit maximum; shows and saves the new balance.
  void setCoins(int64_t coins);
  int32_t SelectedReward() const { return _selectReward; }
  void setSelectedReward(int32_t index);
  int32_t rewardCount() const;
  bool spinning() const { return spinning_; }
  float anglePerReward() const { return anglePerReward_; }
  float anglePerLight() const { return anglePerLight_; }
  const std::vector<WheelPart*>& wheelParts() const { return wheelParts_; }
  const LightRing& lights() const { return ring_; }
  // The prize of the last finished spin; -1 before the first.
  int64_t lastPrize() const { return lastPrize_; }

  std::string dumpKey() const override { return "fortune"; }
  platform::Json dumpState() const override;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  // Writes `text` into the coin or the prize label, shrunk below the label's own size when it
  // would run past the label's box.
  void show(platform::ui::Label* label, std::string_view text) const;
  platform::Sequence RotateWheel(float time, float maxAngle);
  platform::Sequence countUp(platform::ui::Label* label, int64_t target, int64_t from);
  int32_t prizeAt(int32_t index) const;

  int32_t _selectReward = 0;
  int32_t _coins = 0;
  bool spinning_ = false;
  float anglePerReward_ = 0;
  float anglePerLight_ = 0;
  std::array<std::unique_ptr<platform::AudioSource>, 5> audSource;
  std::vector<WheelPart*> wheelParts_;
  LightRing ring_;
  platform::SequenceHandle countUp_;
  int64_t lastPrize_ = -1;
  float coinsFont_ = 0, selectedFont_ = 0;  // the labels' sizes as built
};

}  // namespace game
