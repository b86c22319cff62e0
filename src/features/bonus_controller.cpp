// The chest game: a new game on the panel, a tap on a chest, its reveal and pay, and the end
// that hands the scene back to the machine.
#include "features/bonus_controller.h"

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shell/gif_image.h"
#include "slot/pay_data.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

constexpr float kEndDelay = 3;

platform::ui::Button* buttonOf(platform::Node& chest) { return chest.get<platform::ui::Button>(); }

// The chests of a game are those laid out as one: a button, the closed picture, and the
// opened state holding the prize label and the empty marker.
bool isChest(platform::Node& n) {
  platform::Node* opened = n.child(1);
  return buttonOf(n) && n.child(0) && opened && opened->child(0) && opened->child(1);
}

void setPrizeText(platform::Node& chest, const std::string& text) {
  if (auto* label = chest.child(1)->child(0)->get<platform::ui::Label>()) label->setText(text, false);
}

}  // namespace

BonusController* BonusController::Instance = nullptr;

BonusController::~BonusController() {
  if (Instance == this) Instance = nullptr;
}

void BonusController::awake() { Instance = this; }

void BonusController::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void BonusController::UpdateData() {
  endHandle_.stop();
  count = 0;
  totalBonus = 0;
  prizes_.clear();
  showTotal();
  if (!itemBonus || !itemBonus->parent()) return;
  platform::Node& row = *itemBonus->parent();
  for (size_t i = 0; i < row.childCount(); ++i) {
    platform::Node& chest = *row.child(i);
    if (!isChest(chest)) continue;
    ++count;
    chest.child(0)->setActive(true);
    chest.child(1)->setActive(false);
    platform::ui::Button& button = *buttonOf(chest);
    button.setInteractable(true);
    // One handler per chest, however often the panel opens.
    button.onClick.clear();
    button.onClick.add([this, &chest] { tap(chest); });
  }
  // A panel without a chest could never end, and would hold the machine for good.
  if (count == 0) {
    count = -1;
    endHandle_ = DelayAction(kEndDelay, [this] { end(true); });
  }
}

void BonusController::tap(platform::Node& chest) {
  // A tap after the game has ended draws nothing: the prizes a player can still win must not
  // depend on how often the other chests are tapped while the panel closes.
  if (count <= 0) return;
  platform::Node& opened = *chest.child(1);
  auto* frames = opened.get<GifImage>();
  int32_t prize = 0;
  if (SlotMachine* m = SlotMachine::Instance)
    prize = drawChestPrize(rules, services().random,
                           static_cast<double>(PayData::betline[static_cast<size_t>(m->betIndex)]), m->lanes);
  OnSelected(chest, prize);
  if (opened.activeSelf() && frames) {
    frames->gifPath = prize >= 1 ? "Chest/Have" : "Chest/Empty";
    frames->Gif();
  }
  opened.child(0)->setActive(prize >= 1);
  opened.child(1)->setActive(prize < 1);
}

void BonusController::OnSelected(platform::Node& obj, int32_t bonus) {
  // Nothing is left to open once the game has ended: after an empty chest, or the last
  // prize, whose end is already on its way.
  if (count <= 0 || !isChest(obj)) return;
  if (clipTreasure.size() >= 2) {
    if (const platform::ClipRef& clip = clipTreasure[bonus >= 1 ? 0 : 1])
      services().sound.playOneShot(clip, 1.0f);
  }
  buttonOf(obj)->setInteractable(false);
  obj.child(0)->setActive(false);
  obj.child(1)->setActive(true);
  SlotMachine* m = SlotMachine::Instance;
  if (bonus >= 1) {
    setPrizeText(obj, platform::formatGrouped(bonus));
    if (m) m->PlusMoney(bonus);
    --count;
    totalBonus += bonus;
    prizes_.push_back(bonus);
    showTotal();
    if (prizeEffect) prizeEffect(obj);
    if (count > 0) return;
    if (m) m->SetWin(totalBonus, 0);
    endHandle_ = DelayAction(kEndDelay, [this] { end(false); });
    return;
  }
  count = -1;
  setPrizeText(obj, "0");
  endHandle_ = DelayAction(kEndDelay, [this] { end(true); });
}

void BonusController::end(bool showWin) {
  SlotMachine* m = SlotMachine::Instance;
  if (showWin && m) m->SetWin(totalBonus, 0);
  if (wirzadMoveOut) wirzadMoveOut(true);
  if (m) m->CloseBonus(TyleStyle::Bonus);
}

void BonusController::showTotal() {
  if (totalLabel) totalLabel->setText(platform::formatGrouped(totalBonus));
}

platform::SequenceHandle BonusController::DelayAction(float seconds, std::function<void()> action) {
  return delay(seconds, std::move(action));
}

platform::Json BonusController::dumpState() const {
  int32_t chests = 0, opened = 0;
  if (itemBonus && itemBonus->parent())
    for (size_t i = 0; i < itemBonus->parent()->childCount(); ++i) {
      platform::Node& chest = *itemBonus->parent()->child(i);
      if (!isChest(chest)) continue;
      ++chests;
      if (chest.child(1)->activeSelf()) ++opened;
    }
  return {
      {"open", animator && animator->currentState() == "Shown"},
      {"chests", chests},
      {"opened", opened},
      {"count", count},
      {"prizes", prizes_},
      {"totalBonus", totalBonus},
      {"ending", endHandle_.running()},
  };
}

}  // namespace game
