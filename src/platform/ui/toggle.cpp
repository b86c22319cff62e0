/*
 * Toggles and their group hold plain pointers to each other, and each destructor unhooks its side,
 * so either may go first. A click arrives through released() and ends in setIsOn(), which turns
 * off the rest of the group.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/scene/node.h"

namespace platform::ui {

ToggleGroup::~ToggleGroup() {
  for (Toggle* t : toggles_) t->group_ = nullptr;
}

Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

Toggle::~Toggle() { setGroup(nullptr); }

void Toggle::setGroup(ToggleGroup* g) {
  if (g == group_) return;
  if (group_) std::erase(group_->toggles_, this);
  group_ = g;
  if (!group_) return;
  group_->toggles_.push_back(this);
  // Joining a group that already has a toggle on keeps the group's choice.
  if (on_)
    for (Toggle* t : group_->toggles_)
      if (t != this && t->on_) setIsOn(false, false);
}

void Toggle::setIsOn(bool on, bool notify) {
  if (on == on_) return;
  // The new value is stored before the others are turned off and signals go out, so handlers read
  // the final state. The others emit before this one.
  on_ = on;
  showCheckmark();
  if (on_ && group_)
    for (Toggle* t : group_->toggles_)
      if (t != this && t->on_) t->setIsOn(false, notify);
  if (notify) onValueChanged.emit(on_);
}

void Toggle::onEnable() {
  Selectable::onEnable();
  showCheckmark();
}

void Toggle::released(bool inside) {
  if (!inside) return;
  if (on_ && group_ && !group_->allowSwitchOff) return;
  setIsOn(!on_);
}

void Toggle::showCheckmark() {
  if (checkmark) checkmark->setVisible(on_);
}

}  // namespace platform::ui
