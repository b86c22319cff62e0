#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/math.h"
#include "platform/time/sequence.h"

namespace platform {
class Node;
namespace ui {
class SpriteRenderer;
}
}  // namespace platform

namespace game {

class SlotMachine;
class Line;

// One cell of a reel strip: a still face ("Shape") and an animated chosen layer ("Choice").
class Tile : public platform::Component {
 public:
  SlotMachine* slotMachine = nullptr;
  int32_t idx = 0;
  float height = 1.0f;
  int32_t _type = 0;
  platform::Node* tf = nullptr;
  platform::ui::SpriteRenderer* shapeRenderer = nullptr;
  platform::Node* choideRenderer = nullptr;
  Line* lineScript = nullptr;
  platform::SequenceHandle unsetchoise;

  void SetTileType(int32_t type);
  int32_t GetTileType() const { return _type; }
  void SetChoice();
  void UnSetChoice();
  void ShowChoice(float t);
  void MoveTo(int32_t seq);
  void TweenMoveTo(float seq, bool isLinear);
  void TweenMove(platform::Node& node, platform::Vec3 pos1, platform::Vec3 pos2);
  void TweenMove2Back(platform::Node& node, platform::Vec3 pos1, platform::Vec3 pos2,
                      platform::Vec3 pos3);
  platform::SequenceHandle DelayAction(float dTime, std::function<void()> action);

  // Local position of strip slot `s`: slots run down the reel, row 0 of the window on top.
  platform::Vec3 slotPosition(float s) const { return {0, -height * s, 0}; }
  bool isChosen() const;

 protected:
  void awake() override;

 private:
  platform::Sequence moveSequence(platform::Node& node, platform::Vec3 pos1, platform::Vec3 pos2,
                                  platform::Vec3 pos3, bool twoLegs);
};

// One reel: its seven tiles by strip slot.
class Line : public platform::Component {
 public:
  int32_t idx = 0;
  std::array<Tile*, 7> items{};

  // One roll step; the landing step (not linear) shapes the three cells that end in view.
  void RollCells(bool isLinear);
  // The window row (0 to 2) in which the cell that enters the strip on a roll step with
  // `stepsLeft` steps to go (this one included) comes to rest, or -1 when it scrolls out.
  static int32_t landingRow(int32_t stepsLeft) {
    return stepsLeft >= 3 && stepsLeft <= 5 ? 5 - stepsLeft : -1;
  }

 protected:
  void awake() override;
};

}  // namespace game
