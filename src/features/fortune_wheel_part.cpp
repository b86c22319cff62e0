/*
 * Fills a sector's label and face from the configuration instance, and passes sector and pin
 * contacts on to the wheel instance if there is one.
 */
#include "features/fortune_wheel_part.h"

#include <string>

#include "features/fortune_wheel.h"
#include "features/fortune_wheel_config.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"

namespace game {

void WheelPart::UpdateData(int32_t i) {
  // Stored before the checks, so the trigger reports this sector even when no prize could be
  // shown.
  index = i;
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance;
  if (!config || i < 0 || static_cast<size_t>(i) >= config->prizes.size()) return;
  if (valueText) valueText->setText(std::to_string(config->prizes[static_cast<size_t>(i)]), false);
  // With 3 colours, sector 4 takes colour 4 % 3 = 1.
  if (face && !config->colors.empty()) face->color = config->colors[static_cast<size_t>(i) % config->colors.size()];
}

void WheelPart::onTriggerEnter(platform::Collider2D&) {
  if (FortuneWheel* wheel = FortuneWheel::Instance) wheel->setSelectedReward(index);
}

void DotForSound::onCollisionEnter(platform::Collider2D&) {
  if (FortuneWheel* wheel = FortuneWheel::Instance) wheel->PlayHitClip();
}

}  // namespace game
