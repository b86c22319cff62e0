#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"
#include "platform/media/sound.h"
#include "platform/time/tween.h"

namespace platform {
class Animator;
class Node;
}  // namespace platform

namespace game {

// The wild show: characters that fly their waypoint paths across the screen. Character 0
// flies when a wild cell is animated, character 1 when the chest game or the reward wheel
// ends. Only one request in five is carried out, and a character still in flight ignores
// requests, so the show stays a treat.
class FairyController : public platform::Component, public platform::DumpSource {
 public:
  static FairyController* Instance;

  // The characters: element i is character i, moved through its node.
  std::vector<platform::Animator*> animator;
  // Per character, the container whose children are its waypoints in order; child 0 is
  // where it rests.
  std::vector<platform::Node*> pointObj;
  std::vector<float> speed;  // per character, seconds one flight takes
  std::vector<platform::ClipRef> clipaction;  // element 0 is the show's sound
  bool wild1Ready = true;  // character 0 is at rest
  bool wild2Ready = true;  // character 1 is at rest
  int32_t wildCount = -1;  // requests seen, for the one-in-five rule

  ~FairyController() override;

  // Asks character `indexWild` to fly.
  void WildShow(int32_t indexWild);
  // The end of a side game: sends character 1 out when `isOut`.
  void WirzadMoveOut(bool isOut);
  // The show's sound, 3 s into a flight.
  void Sound();
  // Available to the scene; they do nothing.
  void ChangeStateAtk() {}
  void WirzadCastSpell() {}

  // What the chest game and the reward wheel call at their end: WirzadMoveOut(isOut) on
  // the scene's show, when the scene has one.
  static void MoveOut(bool isOut);

  std::string dumpKey() const override { return "fairy"; }
  platform::Json dumpState() const override;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  bool& readyFlag(int32_t index) { return index == 0 ? wild1Ready : wild2Ready; }
  bool ready(int32_t index) const { return index == 0 ? wild1Ready : wild2Ready; }

  std::vector<platform::Tween> flights_;  // by character
};

}  // namespace game
