#include "evaluation/pay_table_screens.h"

#include <functional>
#include <string>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "slot/pay_data.h"
#include "slot/pay_table.h"

namespace game {

namespace {

using platform::Node;

// Marks a node as a copy that `owner` made, so that a rebuild takes away its own copies
// and nothing else that shares their parent.
class ScreenCopy : public platform::Component {
 public:
  const void* owner = nullptr;
};

void copyPlacement(const Node& from, Node& to) {
  to.setLocalPosition(from.localPosition());
  to.setLocalEuler(from.localEuler());
  to.setLocalScale(from.localScale());
  const auto* a = from.get<platform::ui::RectTransform>();
  auto* b = to.get<platform::ui::RectTransform>();
  if (a && b) {
    b->anchorMin = a->anchorMin;
    b->anchorMax = a->anchorMax;
    b->pivot = a->pivot;
    b->sizeDelta = a->sizeDelta;
  }
}

// Destroys the copies `owner` made under `parent`. They are switched off at once as well,
// so a rebuild in the same frame never shows or lays out the old rows beside the new.
void removeCopies(Node& parent, const void* owner) {
  for (size_t i = 0; i < parent.childCount(); ++i) {
    Node& c = *parent.child(i);
    const auto* mark = c.get<ScreenCopy>();
    if (!mark || mark->owner != owner || c.destroyPending()) continue;
    c.setActive(false);
    c.destroy();
  }
}

// Fills a screen: the copies `owner` made of `rowTemplate` before are destroyed, then
// `count` fresh copies are made under the template's parent in its placement, each filled
// by `fill(copy, i)` before it comes alive, and the template is switched off.
void rebuildCopies(const void* owner, Node* rowTemplate, int count,
                   const std::function<void(Node&, int)>& fill) {
  if (!rowTemplate || !rowTemplate->parent()) return;
  Node& parent = *rowTemplate->parent();
  removeCopies(parent, owner);
  auto make = [&] {
    for (int i = 0; i < count; ++i) {
      Node& copy = rowTemplate->cloneUnder(parent);
      // Numbered as players count, so a script or a dump can tell the rows apart.
      copy.setName(rowTemplate->name() + std::to_string(i + 1));
      copyPlacement(*rowTemplate, copy);
      copy.add<ScreenCopy>().owner = owner;
      fill(copy, i);
      copy.setActive(true);
    }
  };
  // Inside one construction the rows' own onEnable runs after they were filled.
  if (platform::Scene* scene = parent.scene()) {
    scene->construct(make);
  } else {
    make();
  }
  rowTemplate->setActive(false);
}

template <class Item>
void fillRow(Node& row, const PayTable& table, int index) {
  if (auto* item = row.get<Item>()) item->UpdateData(table, index);
}

// An entry without a picture keeps the row's own: no picture would draw a plain block.
void showPicture(platform::ui::UiImage* image, const platform::PictureRef& picture) {
  if (image && picture) image->setPicture(picture);
}

}  // namespace

PayTexts payTexts(const std::vector<int>& tylePay) {
  PayTexts out;
  for (size_t p = 0; p < tylePay.size(); ++p) {
    if (tylePay[p] < 1) continue;
    out.counts += std::to_string(p + 1) + ":\n";
    out.values += std::to_string(tylePay[p]) + "\n";
  }
  return out;
}

void ItemPay::UpdateData(const PayTable& table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.settingPays.size()) return;
  const SettingPay& pay = table.settingPays[static_cast<size_t>(index)];
  showPicture(sprite, pay.sprite);
  const PayTexts texts = payTexts(pay.tylePay);
  if (label) label->setText(texts.counts, false);
  if (value) value->setText(texts.values, false);
}

void ItemPay::onEnable() {
  const bool pays = (label && !label->text().empty()) || (value && !value->text().empty());
  if (!pays) node().setActive(false);
}

void ItemRule::UpdateData(const PayTable& table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.settingRules.size()) return;
  const SettingRule& rule = table.settingRules[static_cast<size_t>(index)];
  showPicture(sprite, rule.sprite);
  if (description) description->setText(rule.description, false);
}

void ItemBonus::UpdateData(const PayTable& table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.settingBonus.size()) return;
  const SettingBonus& bonus = table.settingBonus[static_cast<size_t>(index)];
  for (const SettingPay& pay : table.settingPays)
    if (pay.tyleStyle == bonus.tyleStyle) {
      showPicture(sprite, pay.sprite);
      break;
    }
  if (description) description->setText(bonus.description, false);
}

void ItemLine::UpdateData(int line) {
  if (line < 0 || line >= PayData::lineCount) return;
  const auto& rows = PayData::line[static_cast<size_t>(line)];
  const int reels = static_cast<int>(rows.size());
  rebuildCopies(this, pointLine, 3 * reels, [&](Node& dot, int i) {
    const int row = i / reels;
    const int reel = i % reels;
    if (auto* image = dot.get<platform::ui::UiImage>())
      image->color = rows[static_cast<size_t>(reel)] == row ? colorEnable : colorDisable;
  });
  if (number) number->setText(std::to_string(line + 1), false);
}

void PayTable::CreateBonus() {
  rebuildCopies(this, itemBonus, static_cast<int>(settingBonus.size()),
                [this](Node& row, int i) { fillRow<ItemBonus>(row, *this, i); });
}

void PayTable::CreateLine() {
  rebuildCopies(this, itemLine, PayData::lineCount, [](Node& row, int i) {
    if (auto* item = row.get<ItemLine>()) item->UpdateData(i);
  });
}

void PayTable::CreatePay() {
  rebuildCopies(this, itemPay, static_cast<int>(settingPays.size()),
                [this](Node& row, int i) { fillRow<ItemPay>(row, *this, i); });
}

void PayTable::CreateRule() {
  rebuildCopies(this, itemRule, static_cast<int>(settingRules.size()),
                [this](Node& row, int i) { fillRow<ItemRule>(row, *this, i); });
}

}  // namespace game
