/*
 * Switches the button on a node through the button's own setter.
 */
#include "platform/ui/button.h"

#include "platform/scene/node.h"

namespace platform::ui {

void setInteractable(Node* node, bool on) {
  if (!node) return;
  if (auto* b = node->get<Button>()) b->setInteractable(on);
}

}  // namespace platform::ui
