// The reward wheel: the weighted draw, the turn to the drawn sector, the pay and the way back
// to the machine.
#include "features/wheel_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

// Sectors above this come up only in the draw's first 5 %, those up to it in the first 25 %.
constexpr int32_t kLargePrize = 1000000;
// Most draws stay at or below this.
constexpr int32_t kSmallPrize = 500000;
// Labels of prizes above kLargePrize.
constexpr platform::Color kJackpotYellow{1.0f, 0.9215686f, 0.0156863f, 1.0f};

int32_t lowestPaying(const std::vector<WheelReward>& rewards) {
  auto it = std::min_element(rewards.begin(), rewards.end(),
                             [](const WheelReward& a, const WheelReward& b) { return a.Reward < b.Reward; });
  return static_cast<int32_t>(it - rewards.begin());
}

}  // namespace

int32_t drawWheelSector(const std::vector<WheelReward>& rewards, platform::Random& random) {
  const auto n = static_cast<int32_t>(rewards.size());
  if (n == 0) return -1;
  int32_t i = random.range(0, n);
  const float v = random.value();
  if (v <= 0.05f) return i;
  const int32_t bound = v <= 0.25f ? kLargePrize : kSmallPrize;
  if (std::none_of(rewards.begin(), rewards.end(), [bound](const WheelReward& r) { return r.Reward <= bound; }))
    return lowestPaying(rewards);
  while (rewards[static_cast<size_t>(i)].Reward > bound) i = random.range(0, n);
  return i;
}

WheelTurn drawWheelTurn(const std::vector<WheelReward>& rewards, platform::Random& random) {
  WheelTurn t;
  t.sector = drawWheelSector(rewards, random);
  t.jitter = random.range(-10.0f, 10.0f);
  t.turns = random.rangeInclusive(4, 6);
  t.duration = random.range(3.0f, 5.0f);
  return t;
}

WheelController* WheelController::Instance = nullptr;

WheelController::~WheelController() {
  if (Instance == this) Instance = nullptr;
}

void WheelController::awake() {
  Instance = this;
  if (!itemReward || !itemReward->parent()) return;
  platform::Node& parent = *itemReward->parent();
  for (size_t i = 0; i < wheelRewards.size(); ++i) {
    platform::Node& item = i == 0 ? *itemReward : itemReward->cloneUnder(parent);
    if (platform::Node* textNode = item.child(0))
      if (auto* text = textNode->get<platform::ui::Label>()) {
        text->setText(wheelRewards[i].Name, false);
        if (wheelRewards[i].Reward > kLargePrize) text->setColor(kJackpotYellow);
      }
    item.setActive(true);
  }
}

void WheelController::onDestroy() {
  spinTween_.kill();
  fadeTween_.kill();
  // Released as the component is destroyed, so one on its way out is never reached.
  if (Instance == this) Instance = nullptr;
}

void WheelController::OpenWheel() {
  // A wheel reopened while the last close's music is still fading starts at full volume.
  fadeTween_.kill();
  volume = 1;
  if (animator) animator->setEnabled(true);
  if (audioSource) {
    audioSource->setVolume(1);
    audioSource->play();
  }
  if (animator) animator->setTrigger("Show");
}

void WheelController::Wheel() {
  if (wheelRewards.empty() || !wheelObj) return;
  // The button is interactable again as the panel closes; a press while it fades out must
  // not turn (and pay) the wheel a second time.
  if (animator && animator->currentState() != "Shown") return;
  if (animator) animator->setEnabled(false);
  if (fxSouce) fxSouce->play();
  const WheelTurn turn = drawWheelTurn(wheelRewards, services().random);
  const int32_t i = turn.sector;
  chosen_ = i;
  if (spinBut) spinBut->setInteractable(false);

  const auto n = static_cast<int32_t>(wheelRewards.size());
  const float z = turn.jitter + static_cast<float>(-i * (360 / n)) + static_cast<float>(turn.turns * 360);
  const float duration = turn.duration;

  // Start from the orientation within one turn: a wheel left at 1,700 degrees by the last
  // spin would otherwise turn backwards toward the new target.
  platform::Vec3 e = wheelObj->localEuler();
  e.z = std::fmod(e.z, 360.0f);
  if (e.z < 0) e.z += 360.0f;
  wheelObj->setLocalEuler(e);
  lastTicked_ = sectorUnderPointer();

  spinTween_.kill();
  spinTween_ = scene()
                   .tweens()
                   .rotate(*wheelObj, {0, 0, z}, duration, platform::RotateMode::FullAngle)
                   .onComplete([this, i] { payout(i); });
}

void WheelController::payout(int32_t sector) {
  const int32_t reward = wheelRewards[static_cast<size_t>(sector)].Reward;
  if (SlotMachine* m = SlotMachine::Instance) {
    m->PlusMoney(reward);
    m->SetWin(reward, 0);
  }
  if (fxSouce) fxSouce->stop();
  DelayAction(2.0f, [this] {
    if (spinBut) spinBut->setInteractable(true);
    if (wirzadMoveOut) wirzadMoveOut(true);
    if (animator) animator->setEnabled(true);
    if (SlotMachine* m = SlotMachine::Instance) m->CloseBonus(TyleStyle::Bonus);
    fadeTween_.kill();
    fadeTween_ = scene()
                     .tweens()
                     .value<float>(volume, 0.0f, 2.0f,
                                   [this](float v) {
                                     volume = v;
                                     if (audioSource) audioSource->setVolume(volume);
                                   })
                     .delay(1.0f)
                     .bindTo(node())
                     .onComplete([this] {
                       if (audioSource) {
                         audioSource->stop();
                         audioSource->setVolume(1);
                       }
                       volume = 1;
                     });
  });
}

platform::SequenceHandle WheelController::DelayAction(float seconds, std::function<void()> action) {
  return delay(seconds, std::move(action));
}

int32_t WheelController::sectorUnderPointer() const {
  const auto n = static_cast<int32_t>(wheelRewards.size());
  if (n == 0 || !wheelObj) return -1;
  const float step = static_cast<float>(360 / n);
  // The pointer reads the wheel's face at minus its rotation.
  const auto k = static_cast<int32_t>(std::floor((-wheelObj->localEuler().z + step / 2) / step));
  return ((k % n) + n) % n;
}

void WheelController::update(float) {
  if (!spinTween_.isActive() || !tickClip) return;
  const int32_t now = sectorUnderPointer();
  if (now == lastTicked_) return;
  lastTicked_ = now;
  services().sound.playOneShot(tickClip, 0.6f);
}

platform::Json WheelController::dumpState() const {
  platform::Json sectors = platform::Json::array();
  for (const WheelReward& r : wheelRewards) sectors.push_back({{"name", r.Name}, {"reward", r.Reward}});
  return {
      {"open", animator && animator->currentState() == "Shown"},
      {"turning", spinTween_.isActive()},
      {"sector", chosen_},
      {"underPointer", sectorUnderPointer()},
      {"angle", wheelObj ? wheelObj->localEuler().z : 0.0f},
      {"volume", volume},
      {"spinInteractable", spinBut && spinBut->interactable()},
      {"sectors", std::move(sectors)},
  };
}

}  // namespace game
