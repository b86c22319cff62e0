#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "features/chest_rules.h"
#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"
#include "platform/time/sequence.h"
#include "platform/media/sound.h"

namespace platform {
class Animator;
class Node;
namespace ui {
class Label;
}
}  // namespace platform

namespace game {

// The chest game of a slot scene: a row of closed chests, opened one tap at a time. Each
// prize is paid the moment it shows; the first empty chest, or the last full one, ends the
// game, and three seconds later the panel hands the scene back to the machine.
//
// A chest is a node with a button; child 0 is the closed picture and child 1 the opened
// state, which plays its frames and holds the prize label (child 0) and the empty marker
// (child 1). A chest without those children is no chest of the game.
class BonusController : public platform::Component, public platform::DumpSource {
 public:
  static BonusController* Instance;

  // One chest; every child of its parent, itself included, is a chest of the game.
  platform::Node* itemBonus = nullptr;
  // Empty, or two clips: the prize sound, then the empty-chest sound.
  std::vector<platform::ClipRef> clipTreasure;
  // Picks left: the chests at the start, one less per prize; -1 once an empty chest has
  // ended the game.
  int32_t count = 0;
  // The prizes found in this game.
  double totalBonus = 0;
  ChestRules rules;
  platform::Animator* animator = nullptr;  // the panel's, for dump; may be unset
  // Shows the running total, when the panel has one.
  platform::ui::Label* totalLabel = nullptr;
  // Celebrates a prize as it is paid: coins from the opened chest to the total. May be unset.
  std::function<void(platform::Node& chest)> prizeEffect;
  // The wild character show's WirzadMoveOut, when the scene has the show.
  std::function<void(bool)> wirzadMoveOut;

  ~BonusController() override;

  // Starts a new game: every chest closed and tappable. A game still ending is dropped, so
  // its end can neither close this one nor show its win.
  void UpdateData();
  // Reveals `obj` with `bonus` coins (0: empty) while the game is on.
  void OnSelected(platform::Node& obj, int32_t bonus);
  platform::SequenceHandle DelayAction(float seconds, std::function<void()> action);

  std::string dumpKey() const override { return "chest"; }
  platform::Json dumpState() const override;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void tap(platform::Node& chest);
  void end(bool showWin);
  void showTotal();

  platform::SequenceHandle endHandle_;  // the 3-s end of the game, when one is pending
  std::vector<int32_t> prizes_;         // in the order they were found
};

}  // namespace game
