#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/selectable.h"
#include "platform/ui/signal.h"

namespace platform::ui {

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff off, clicking the one that is on
// leaves it on.
class ToggleGroup : public Component {
 public:
  ~ToggleGroup() override;
  bool allowSwitchOff = false;
  Toggle* activeToggle() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  std::vector<Toggle*> toggles_;
};

// An on/off switch flipped by a click. The checkmark node, when set, is shown while on.
class Toggle : public Selectable {
 public:
  ~Toggle() override;

  bool isOn() const { return on_; }
  // Sets the value; `notify` emits onValueChanged when it changed. Turning on turns the
  // other toggles of the group off.
  void setIsOn(bool on, bool notify = true);
  Signal<bool> onValueChanged;

  ToggleGroup* group() const { return group_; }
  void setGroup(ToggleGroup* g);

  Node* checkmark = nullptr;

 protected:
  void onEnable() override;
  void released(bool inside) override;

 private:
  friend class ToggleGroup;
  void showCheckmark();
  ToggleGroup* group_ = nullptr;
  bool on_ = false;
};

}  // namespace platform::ui
