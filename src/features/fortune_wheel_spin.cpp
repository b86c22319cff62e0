// The fortune wheel's spin: the charge, the turn under the curve, the coin count-up and the
// switch of the lights between rest and spin.
#include "features/fortune_wheel.h"

#include <cmath>

#include "features/fortune_wheel_config.h"
#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {

namespace {
// Final orientations drawn per spin, whatever the number of prizes.
constexpr int kStops = 12;
}  // namespace

void FortuneWheel::onClickSpinNow() {
  // A press while the wheel turns would charge for a spin that never comes.
  if (spinning_ || rewardCount() == 0 || _coins < cost) return;
  // The label must end on the true balance, not on a count-up still running.
  countUp_.stop();
  setCoins(static_cast<int64_t>(_coins) - cost);
  if (spinButton) spinButton->setInteractable(false);
  StartSpin();
}

void FortuneWheel::StartSpin() {
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance;
  if (spinning_ || !config || rewardCount() == 0 || !wheelToRotate) return;
  const int r = services().random.range(0, kStops);
  const float maxAngle = static_cast<float>(config->speedMultiplier) * 360 + anglePerReward_ * static_cast<float>(r);
  AnimateWheel(false);
  // Set here, not on the sequence's first step, so a second press in the same frame is refused.
  spinning_ = true;
  startSequence(RotateWheel(static_cast<float>(config->duration), maxAngle));
}

platform::Sequence FortuneWheel::RotateWheel(float time, float maxAngle) {
  spinning_ = true;
  const AnimationCurve curve = FortuneWheelConfig::Instance ? FortuneWheelConfig::Instance->animationCurve
                                                            : AnimationCurve::linear();
  float timer = 0;
  platform::Vec3 e = wheelToRotate->localEuler();
  float startAngle = std::fmod(e.z, 360.0f);
  if (startAngle < 0) startAngle += 360;
  const float delta = maxAngle - startAngle;
  while (timer < time) {
    wheelToRotate->setLocalEuler({e.x, e.y, startAngle + delta * curve.evaluate(timer / time)});
    timer += scene().time().delta;
    co_await platform::nextFrame();
  }
  wheelToRotate->setLocalEuler({e.x, e.y, startAngle + delta});
  // One more frame, so the contacts see the wheel at rest and the prize is the sector the
  // player sees under the pointer.
  co_await platform::nextFrame();
  const int64_t before = _coins;
  GivePrize();
  countUp_ = startSequence(countUp(coinsText, _coins, before));
}

platform::Sequence FortuneWheel::countUp(platform::ui::Label* label, int64_t target, int64_t from) {
  if (!label) co_return;
  float time = 0;
  show(label, FortuneWheelConfig::GetValueFormated(from));
  while (time < kCountUpSeconds) {
    co_await platform::nextFrame();
    time += scene().time().delta;
    const double t = std::min(time / kCountUpSeconds, 1.0f);
    const auto shown = static_cast<int64_t>(static_cast<double>(from) + static_cast<double>(target - from) * t);
    show(label, FortuneWheelConfig::GetValueFormated(shown));
  }
  show(label, FortuneWheelConfig::GetValueFormated(target));
}

void FortuneWheel::AnimateWheel(bool playAnim) {
  ring_.stopAll();
  ring_.allUnlit();
  if (playAnim) {
    ring_.startIdle(*this, ring_.dots[0], ring_.dots[1]);
  } else {
    for (int32_t at : {0, 10, 20}) ring_.startChaser(*this, at);
  }
}

}  // namespace game
