#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/device/contacts.h"

namespace platform::ui {
class Label;
class UiImage;
}  // namespace platform::ui

namespace game {

// One sector of the fortune wheel: shows its prize and, when its trigger area meets the
// pointer, makes itself the wheel's selected reward.
class WheelPart : public platform::Component, public platform::ContactListener {
 public:
  platform::ui::Label* valueText = nullptr;
  // The sector's face, tinted with its colour; optional.
  platform::ui::UiImage* face = nullptr;
  int32_t index = 0;

  // Takes sector `index`'s prize (plain digits) and colour from the configuration.
  void UpdateData(int32_t index);

  void onTriggerEnter(platform::Collider2D& other) override;
};

// One pin on the fortune wheel's rim: its body striking the pointer ticks.
class DotForSound : public platform::Component, public platform::ContactListener {
 public:
  void onCollisionEnter(platform::Collider2D& other) override;
};

}  // namespace game
