/*
 * Shows the cells of a reel and rolls them. A roll step reaches a Line directly or as a
 * "RollCells" message; the line shifts its seven tiles one slot, gives the one that dropped out a
 * new symbol at the far end, and has each tile tween to its new slot. Tiles take their pictures
 * from the machine's pay table and swap between the still face and the chosen layer.
 */
#include "slot/tile.h"

#include <any>

#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/sprite_renderer.h"
#include "slot/outcome_core.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

using platform::Node;
using platform::Vec3;

void Tile::awake() {
  tf = &node();
  if (Node* shape = node().find("Shape")) shapeRenderer = shape->get<platform::ui::SpriteRenderer>();
  choideRenderer = node().find("Choice");
  if (choideRenderer) choideRenderer->setActive(false);
}

// A type outside the pay table, or a tile without its machine or pay table, changes nothing, so
// _type stays a valid index once one has been set.
void Tile::SetTileType(int32_t type) {
  if (type < 0 || !slotMachine || !slotMachine->payTable) return;
  const auto& pays = slotMachine->payTable->settingPays;
  if (static_cast<size_t>(type) >= pays.size()) return;
  _type = type;
  const SettingPay& pay = pays[static_cast<size_t>(type)];
  if (shapeRenderer) shapeRenderer->setPicture(pay.sprite);
  if (choideRenderer) {
    if (auto* sprite = choideRenderer->get<platform::ui::SpriteRenderer>()) {
      sprite->setPicture(pay.sprite);
      // The chosen wild sorts above the other chosen symbols, which stay at 0.
      sprite->sortingOrder = type == slotMachine->wildIndex ? 1 : 0;
    }
    if (slotMachine->choiceFrames) slotMachine->choiceFrames(*choideRenderer, pay.gifPath);
    for (size_t i = 0; i < choideRenderer->childCount(); ++i) choideRenderer->child(i)->destroy();
    if (pay.fxSquare) choideRenderer->instantiate(pay.fxSquare).setLocalPosition({});
  }
}

void Tile::SetChoice() {
  if (choideRenderer) choideRenderer->setActive(true);
  if (shapeRenderer) shapeRenderer->node().setActive(false);
}

void Tile::UnSetChoice() {
  if (choideRenderer) choideRenderer->setActive(false);
  if (shapeRenderer) shapeRenderer->node().setActive(true);
}

bool Tile::isChosen() const { return choideRenderer && choideRenderer->activeSelf(); }

void Tile::ShowChoice(float t) {
  SetChoice();
  // An earlier timer would otherwise end this showing too soon: after ShowChoice(2), a second call
  // one second later would be hidden after one second instead of two.
  unsetchoise.stop();
  unsetchoise = DelayAction(t, [this] { UnSetChoice(); });
  if (shapeRenderer) shapeRenderer->node().setLocalScale({1, 1, 1});
  if (slotMachine && _type == slotMachine->wildIndex && slotMachine->wildShow) slotMachine->wildShow(0);
}

void Tile::MoveTo(int32_t seq) { node().setLocalPosition(slotPosition(static_cast<float>(seq))); }

void Tile::TweenMoveTo(float seq, bool isLinear) {
  const Vec3 start = node().localPosition();
  if (isLinear) {
    TweenMove(node(), start, slotPosition(seq));
  } else {
    // Tiles travel toward lower slots: overshoot by 0.4 slot, then settle back.
    TweenMove2Back(node(), start, slotPosition(seq - 0.4f), slotPosition(seq));
  }
}

void Tile::TweenMove(Node& n, Vec3 pos1, Vec3 pos2) {
  n.setLocalPosition(pos1);
  // From pos1 as given, not from wherever an earlier move still running has put the tile.
  scene()
      .tweens()
      .value<Vec3>(pos1, pos2, 0.1f, [&n](Vec3 p) { n.setLocalPosition(p); })
      .ease(platform::Ease::Linear)
      .bindTo(n);
}

void Tile::TweenMove2Back(Node& n, Vec3 pos1, Vec3 pos2, Vec3 pos3) {
  n.setLocalPosition(pos1);
  // Both legs in one tween, so the second starts on the very frame the first ends.
  scene()
      .tweens()
      .value<float>(0, 2, 0.2f,
                    [&n, pos1, pos2, pos3](float t) {
                      // t runs from 0 to 2 in 0.2 s, so each leg takes 0.1 s. Going from slot 3 to
                      // slot 2 at height 1, y moves from -3 to -1.6 and then back to -2.
                      n.setLocalPosition(t <= 1 ? platform::lerp(pos1, pos2, t)
                                                : platform::lerp(pos2, pos3, t - 1));
                    })
      .ease(platform::Ease::Linear)
      .bindTo(n);
}

platform::SequenceHandle Tile::DelayAction(float dTime, std::function<void()> action) {
  return delay(dTime, std::move(action));
}

void Line::awake() {
  receive("RollCells", [this](const std::any& a) {
    // A message that carries no bool counts as a linear step.
    const bool* linear = std::any_cast<bool>(&a);
    RollCells(linear ? *linear : true);
  });
}

// Needs all seven tiles, and the recycled one must know its machine.
void Line::RollCells(bool isLinear) {
  Tile* recycled = items[0];
  for (size_t s = 0; s + 1 < items.size(); ++s) {
    items[s] = items[s + 1];
    items[s]->idx = static_cast<int32_t>(s);
  }
  items[6] = recycled;
  recycled->idx = 6;
  // One slot past the end of the strip, so the tile slides into slot 6 like the others instead of
  // jumping there.
  recycled->MoveTo(7);
  SlotMachine* m = recycled->slotMachine;
  const auto n = static_cast<int32_t>(m->payTable->settingPays.size());
  // Only the three cells that will stop in the window draw on the outcome engine, in row
  // order; every other cell just scrolls by, so however long the reel rolls, a spin makes
  // the same outcome draws.
  const bool lands = landingRow(m->rollStepsLeft[static_cast<size_t>(idx)]) >= 0;
  // With 5 steps left the tile enters slot 6 now and four more steps bring it to slot 2, the top
  // row of the window; with 3 left it stops in slot 4, the bottom row.
  recycled->SetTileType(drawStripCell(idx, n, lands ? services().random : services().cosmeticRandom));
  // The shift is already done, so slots 2 to 4 hold the cells that stop in the window.
  if (!isLinear) m->ChangeResult(idx, {items[2], items[3], items[4]});
  for (size_t s = 0; s < items.size(); ++s) items[s]->TweenMoveTo(static_cast<float>(s), isLinear);
}

}  // namespace game
