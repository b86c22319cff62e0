/*
 * Keeps the hover, held and interactable flags of a selectable and paints the matching look on its
 * target image. The state is derived from the flags on demand, and a setter that really changes a
 * flag repaints at once. It also holds the PointerReceiver code that has the UiSystem drop its
 * pointers.
 */
#include "platform/ui/selectable.h"

#include "platform/scene/node.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

PointerReceiver::~PointerReceiver() {
  // Also covers a receiver destroyed without being disabled. The derived parts are already gone
  // here, so forget must not rely on them.
  if (tracker_) tracker_->forget(*this);
}

void PointerReceiver::onDisable() {
  if (tracker_) tracker_->forget(*this);
}

void Selectable::setInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  applyLook();
}

UiImage* Selectable::target() const { return target_ ? target_ : node().get<UiImage>(); }

Selectable::State Selectable::state() const {
  if (!interactable_) return State::Disabled;
  // Disabled wins over both flags, and a held selectable whose pointer has slid off looks Normal
  // until the pointer returns.
  if (held_ && hovered_) return State::Pressed;
  if (hovered_) return State::Hover;
  return State::Normal;
}

void Selectable::applyLook() {
  UiImage* image = target();
  if (!image) return;
  switch (state()) {
    case State::Normal:
      image->tint = looks.normal;
      // Cleared so that the picture of an earlier state does not stay.
      image->statePicture = nullptr;
      break;
    case State::Hover:
      image->tint = looks.hover;
      image->statePicture = looks.hoverPicture;
      break;
    case State::Pressed:
      image->tint = looks.pressed;
      image->statePicture = looks.pressedPicture;
      break;
    case State::Disabled:
      image->tint = looks.disabled;
      image->statePicture = looks.disabledPicture;
      break;
  }
}

void Selectable::onDisable() {
  PointerReceiver::onDisable();
  // Both flags are reset before a single repaint, so no half-reset look is written.
  hovered_ = held_ = false;
  applyLook();
}

void Selectable::setHovered(bool on) {
  if (on == hovered_) return;
  hovered_ = on;
  applyLook();
}

void Selectable::setHeld(bool on) {
  if (on == held_) return;
  held_ = on;
  applyLook();
}

}  // namespace platform::ui
