/*
 * Builds the wheel's sectors from one template part. On awake it clones the template under the
 * same parent for each prize after the first and hands every part its prize index; the template
 * itself becomes sector 0.
 */
#include "features/fortune_wheel_config.h"

#include "features/fortune_wheel_part.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"

namespace game {

FortuneWheelConfig* FortuneWheelConfig::Instance = nullptr;

FortuneWheelConfig::~FortuneWheelConfig() {
  if (Instance == this) Instance = nullptr;
}

std::string FortuneWheelConfig::GetValueFormated(int64_t val) {
  return platform::formatN0(static_cast<double>(val));
}

void FortuneWheelConfig::awake() {
  Instance = this;
  // Runs at creation, before any start, so the wheel's start finds every sector in place.
  if (!wheelPart || !wheelPart->parent() || prizes.empty()) return;
  platform::Node& parent = *wheelPart->parent();
  for (size_t i = 1; i < prizes.size(); ++i) {
    platform::Node& copy = wheelPart->cloneUnder(parent);
    if (auto* part = copy.get<WheelPart>()) part->UpdateData(static_cast<int32_t>(i));
    copy.setActive(true);
  }
  // The template is filled after the cloning, so the copies are taken before its own UpdateData
  // call. With a single prize the loop does nothing and the template is the whole wheel.
  if (auto* part = wheelPart->get<WheelPart>()) part->UpdateData(0);
  wheelPart->setActive(true);
}

void FortuneWheelConfig::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace game
