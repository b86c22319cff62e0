#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/signal.h"

namespace platform {
class Node;
}

namespace platform::ui {

// A click is a press and a release over the same interactable button.
class Button : public Selectable {
 public:
  Signal<> onClick;
  // The pointer went down on the button.
  Signal<> onPress;
  // A press on the button ended, over it or not (also when a drag took the pointer over).
  Signal<> onRelease;

 protected:
  void pressed() override { onPress.emit(); }
  void released(bool inside) override {
    onRelease.emit();
    if (inside) onClick.emit();
  }
};

// Makes the button on `node` pressable or not; a missing node or one without a button is
// skipped, as optional scene parts are.
void setInteractable(Node* node, bool on);

}  // namespace platform::ui
