// The mystery card of a free-spin award: an announcement, and for a new series a flicker
// through the normal symbols that settles on the series' mystery symbol.
#include "features/floating.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

// The card flickers well above a reel cell's size, so that it reads as a card drawn over the
// reels rather than as the symbol of the cell under it; it shrinks to its place as it moves.
constexpr float kFlickerScale = 1.75f;

platform::Vec2 restSize(platform::Node* restingPlace) {
  auto* rect = restingPlace ? restingPlace->get<platform::ui::RectTransform>() : nullptr;
  return rect ? rect->size() : platform::Vec2{124, 124};
}

void resize(platform::Node* card, platform::Vec2 size) {
  if (auto* rect = card ? card->get<platform::ui::RectTransform>() : nullptr) rect->setSize(size);
}

void show(platform::Node* n, const platform::PictureRef& picture) {
  if (!n) return;
  if (auto* image = n->get<platform::ui::UiImage>()) image->setPicture(picture);
}

platform::Sequence mysterySequence(SlotMachine& m) {
  // Only a new series picks a symbol; an award during one keeps the symbol it has.
  m.choosingMystery = m.totalFreeSpins <= PayData::totalFreeSpins;
  platform::Node* group = m.cardRandom;
  platform::Node* announce = group ? group->child(0) : nullptr;
  platform::Node* card = group ? group->child(1) : nullptr;
  platform::Node* restingPlace = group ? group->child(2) : nullptr;

  m.playClip(m.SoundBonus(TyleStyle::Scatter));
  if (m.spritesRandom.size() >= 3)
    show(announce, m.spritesRandom[m.totalFreeSpins <= PayData::totalFreeSpins ? 0 : 1]);
  if (announce) announce->setActive(true);
  platform::fireTrigger(announce, "Open");
  co_await platform::wait(1.0);
  co_await platform::wait(2.0);

  if (m.totalFreeSpins > PayData::totalFreeSpins) {
    // An award during a running series keeps its mystery symbol.
    platform::fireTrigger(announce, "Close");
    co_await platform::wait(1.0);
    if (announce) announce->setActive(false);
    m.DisplayFreeSpins(true);
    co_return;
  }

  platform::fireTrigger(announce, "Close");
  Floating* floating = card ? card->get<Floating>() : nullptr;
  if (floating) floating->setEnabled(false);
  if (card) card->setLocalPosition({0, 0, 0});
  const platform::Vec2 atRest = restSize(restingPlace);
  resize(card, atRest * kFlickerScale);
  platform::fireTrigger(card, "Open");
  for (float f = 3; f >= 0; f -= 0.25f) {
    m.indexRandom = m.RandomType();
    if (!m.soundRandom.empty()) m.playClip(m.soundRandom[0]);
    show(card, m.payTable->settingPays[static_cast<size_t>(m.indexRandom)].sprite);
    co_await platform::wait(0.25);
  }
  m.choosingMystery = false;
  if (card && restingPlace) {
    m.scene().tweens().moveWorld(*card, restingPlace->worldPosition(), 2.0f).ease(platform::Ease::InSine);
    m.scene()
        .tweens()
        .value<platform::Vec2>(atRest * kFlickerScale, atRest, 2.0f, [card](platform::Vec2 s) { resize(card, s); })
        .ease(platform::Ease::InSine)
        .bindTo(*card);
  }
  co_await platform::wait(1.0);
  if (announce) announce->setActive(false);
  co_await platform::wait(2.0);
  if (floating) floating->setEnabled(true);
  m.DisplayFreeSpins(true);
}

}  // namespace

void SlotMachine::FXRandom() { startSequence(mysterySequence(*this)); }

}  // namespace game
