#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "features/wheel_reward.h"
#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"
#include "platform/time/sequence.h"
#include "platform/media/sound.h"
#include "platform/time/tween.h"

namespace platform {
class Animator;
class Node;
class Random;
namespace ui {
class Button;
}
}  // namespace platform

namespace game {

// The weighted draw of a sector: large prizes are rare. Returns -1 for an empty wheel. A wheel
// with no sector under a redraw bound takes its lowest-paying sector instead of drawing forever.
int32_t drawWheelSector(const std::vector<WheelReward>& rewards, platform::Random& random);

// Everything one press of the wheel's button draws, in the order it draws it: the sector, then
// the jitter around the sector's centre (degrees), the full turns and the turn's length (s).
struct WheelTurn {
  int32_t sector = -1;
  float jitter = 0;
  int32_t turns = 0;
  float duration = 0;
};
WheelTurn drawWheelTurn(const std::vector<WheelReward>& rewards, platform::Random& random);

// The prize wheel of a slot scene: opened by three bonus symbols, spun once by the player,
// pays the drawn sector and hands the scene back to the machine.
class WheelController : public platform::Component, public platform::DumpSource {
 public:
  static WheelController* Instance;

  // Sector i is under the pointer at a rotation of -i x (360 div n) degrees.
  std::vector<WheelReward> wheelRewards;
  platform::Animator* animator = nullptr;
  platform::Node* wheelObj = nullptr;
  platform::Node* itemReward = nullptr;  // the first label; child 0 is its text
  platform::ui::Button* spinBut = nullptr;
  std::unique_ptr<platform::AudioSource> audioSource;  // the panel's music
  std::unique_ptr<platform::AudioSource> fxSouce;      // the spinning sound
  float volume = 1;
  // Clicks as each sector edge passes the pointer; may be empty.
  platform::ClipRef tickClip;
  // The wild character show's WirzadMoveOut, when the scene has the show.
  std::function<void(bool)> wirzadMoveOut;

  ~WheelController() override;

  void OpenWheel();
  void Wheel();
  platform::SequenceHandle DelayAction(float seconds, std::function<void()> action);

  std::string dumpKey() const override { return "wheel"; }
  platform::Json dumpState() const override;

 protected:
  void awake() override;
  void update(float dt) override;
  void onDestroy() override;

 private:
  void payout(int32_t sector);
  int32_t sectorUnderPointer() const;

  platform::Tween spinTween_;
  platform::Tween fadeTween_;
  int32_t chosen_ = -1;     // the sector of the turn in progress or just paid
  int32_t lastTicked_ = 0;  // the sector the pointer was over at the last tick
};

}  // namespace game
