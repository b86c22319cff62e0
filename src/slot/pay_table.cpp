/*
 * Publishes the latest pay table to awake, has its screens built and hands out copies of the
 * symbols' pays.
 */
#include "slot/pay_table.h"

namespace game {

PayTable* PayTable::Instance = nullptr;

void PayTable::awake() {
  Instance = this;
  CreateBonus();
  CreateLine();
  CreatePay();
  CreateRule();
}

PayTable::~PayTable() {
  // Another table may have taken Instance since; its pointer must survive this one.
  if (Instance == this) Instance = nullptr;
}

std::vector<std::vector<int>> PayTable::pays() const {
  std::vector<std::vector<int>> out;
  out.reserve(settingPays.size());
  for (auto& s : settingPays) out.push_back(s.tylePay);
  return out;
}

}  // namespace game
