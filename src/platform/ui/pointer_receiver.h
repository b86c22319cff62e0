#pragma once

#include "platform/scene/component.h"

namespace platform::ui {

class UiSystem;

// A component the UiSystem keeps pointers to (hovered, pressed, focused, dragged). Going
// inactive or away makes the system forget it, so it never holds a dead pointer.
class PointerReceiver : public Component {
 public:
  ~PointerReceiver() override;

 protected:
  // Derived classes that override it call this one.
  void onDisable() override;

 private:
  friend class UiSystem;
  UiSystem* tracker_ = nullptr;
};

}  // namespace platform::ui
