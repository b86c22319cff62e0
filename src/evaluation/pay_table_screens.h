#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/math.h"

namespace platform {
class Node;
namespace ui {
class Label;
class UiImage;
}  // namespace ui
}  // namespace platform

namespace game {

class PayTable;

// The two columns of a symbol's pay row: the paying counts ("3:\n4:\n5:\n") and, line for
// line, their multipliers ("5\n20\n100\n"). Counts whose multiplier is below 1 are left out.
struct PayTexts {
  std::string counts;
  std::string values;
};
PayTexts payTexts(const std::vector<int>& tylePay);

// One symbol's row on the pays screen: its picture and what each count pays. A row of a
// symbol that pays nothing on the lines hides itself whenever its screen is shown.
class ItemPay : public platform::Component {
 public:
  platform::ui::UiImage* sprite = nullptr;
  platform::ui::Label* label = nullptr;  // the counts
  platform::ui::Label* value = nullptr;  // the multipliers, aligned with the counts

  void UpdateData(const PayTable& table, int index);

 protected:
  void onEnable() override;
};

// One entry of the rules screen: its picture (an entry without one keeps the row's) and text.
class ItemRule : public platform::Component {
 public:
  platform::ui::UiImage* sprite = nullptr;
  platform::ui::Label* description = nullptr;

  void UpdateData(const PayTable& table, int index);
};

// One feature on the features screen: the picture of the feature's symbol and its text.
class ItemBonus : public platform::Component {
 public:
  platform::ui::UiImage* sprite = nullptr;
  platform::ui::Label* description = nullptr;

  void UpdateData(const PayTable& table, int index);
};

// One payline drawn as 3 rows of 5 dots, copies of `pointLine` under its parent (whose
// layout arranges them), row 0 first: lit where the line runs, dim elsewhere.
class ItemLine : public platform::Component {
 public:
  platform::Node* pointLine = nullptr;
  platform::Color colorEnable{1, 0.85f, 0.4f, 1};
  platform::Color colorDisable{0.3f, 0.2f, 0.4f, 1};
  platform::ui::Label* number = nullptr;  // the line's number as players count, may be absent

  void UpdateData(int line);
};

}  // namespace game
