#pragma once

#include <vector>

#include "platform/component.h"
#include "slot/setting_pay.h"

namespace game {

struct MachineData;

// The symbols, rules and feature panels of one machine.
class PayTable : public platform::Component {
 public:
  static PayTable* Instance;

  std::vector<SettingPay> settingPays;
  std::vector<SettingRule> settingRules;
  std::vector<SettingBonus> settingBonus;

  // Every symbol's pays, by symbol index, as the line rules read them.
  std::vector<std::vector<int>> pays() const;

  ~PayTable() override;

 protected:
  void awake() override { Instance = this; }
  // Released as the component is destroyed, so one on its way out is never reached.
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace game
