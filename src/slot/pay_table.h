#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "slot/setting_pay.h"

namespace platform {
class Node;
}

namespace game {

struct MachineData;

// The symbols, rules and feature panels of one machine, and the four information screens
// built from them (features, paylines, pays, rules; evaluation/pay_table_screens.cpp). Each
// screen is made of copies of a row template that sits among the screen's rows.
class PayTable : public platform::Component {
 public:
  static PayTable* Instance;

  std::vector<SettingPay> settingPays;
  std::vector<SettingRule> settingRules;
  std::vector<SettingBonus> settingBonus;

  // Row templates of the screens, each carrying its row component (ItemBonus, ItemLine,
  // ItemPay, ItemRule); a screen whose template is missing is not built.
  platform::Node* itemBonus = nullptr;
  platform::Node* itemLine = nullptr;
  platform::Node* itemPay = nullptr;
  platform::Node* itemRule = nullptr;

  // Every symbol's pays, by symbol index, as the line rules read them.
  std::vector<std::vector<int>> pays() const;

  // Rebuild one screen from the current lists: the rows an earlier build made go, one copy
  // of the template per entry is made and filled, and the template itself is hidden.
  void CreateBonus();
  void CreateLine();
  void CreatePay();
  void CreateRule();

  ~PayTable() override;

 protected:
  // The screens are built as the scene comes up, from the lists the scene filled.
  void awake() override;
  // Released as the component is destroyed, so one on its way out is never reached.
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace game
