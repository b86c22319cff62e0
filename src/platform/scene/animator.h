#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/math.h"
#include "platform/scene/trigger_log.h"
#include "platform/time/tween.h"

namespace platform {

// A repeating scale pulse: the scale swells by `amount` (0.1 = 10 %) and back once a period.
struct AnimatorPulse {
  float amount = 0.08f;
  float period = 0.6f;
};

// A named state and the look the node tweens to on entering it.
struct AnimatorState {
  std::string name;
  bool visible = true;           // hidden fades out, then hides the node
  std::optional<float> fade{};   // opacity; unset: 1 when visible, 0 when hidden
  std::optional<Vec3> slide{};   // offset from the rest position; unset: position untouched
  std::optional<float> scale{};  // factor of the rest scale; unset: scale untouched
  std::optional<AnimatorPulse> pulse{};
  float duration = 0.25f;
};

// On `trigger` while in `from` (or in any state when from is Animator::kAny), go to `to`.
struct AnimatorTransition {
  std::string from;
  std::string trigger;
  std::string to;
};

struct AnimatorTable {
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // the first match wins
  std::string initial;                          // empty: the first state
};

// Drives a node's look from named triggers through a small state table. A trigger that a
// transition from the current state accepts is taken at once; one that none accepts stays
// pending until a state accepts it or it is reset. A disabled animator, or one not yet awake,
// keeps its triggers pending and takes them when it is enabled. Nothing waits for a look to
// finish: it is a set of tweens, replaced by the next state's.
//
// The rest position and scale, which slide and scale are relative to, are read at awake, when
// the initial state's look is also applied at once.
class Animator : public Component {
 public:
  static constexpr std::string_view kAny = "any";

  // Throws std::invalid_argument for a table that names unknown or duplicate states.
  explicit Animator(AnimatorTable table, TriggerLog* log = nullptr);

  // Where fired triggers are recorded; null records nothing.
  void setLog(TriggerLog* log) { log_ = log; }

  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool hasPendingTrigger(std::string_view name) const;

  // Goes to `state` whatever the transitions say; instant skips the tweens. Throws
  // std::invalid_argument for an unknown state.
  void play(std::string_view state, bool instant = false);
  const std::string& currentState() const { return table_.states[current_].name; }
  // True while the current state's look is still tweening in; a pulse does not count.
  bool isPlaying() const;

 protected:
  void awake() override;
  void onEnable() override;
  void update(float dt) override;
  void onDestroy() override;

 private:
  size_t indexOf(std::string_view state) const;  // npos when unknown
  void takePending();
  void enter(size_t state, bool instant);
  void killLook();
  void applyScale();

  AnimatorTable table_;
  TriggerLog* log_;
  std::vector<std::string> pending_;  // in the order they were set
  size_t current_ = 0;
  bool ready_ = false;  // awake: the node is in a scene and the look can be tweened
  bool managesScale_ = false;
  Vec3 restPosition_{};
  Vec3 restScale_{1, 1, 1};
  float scaleFactor_ = 1;
  std::optional<AnimatorPulse> pulse_;
  float pulsePhase_ = 0;
  Tween fadeTween_, moveTween_, scaleTween_;
};

// Fires `trigger` on the node's animator; a missing node or one without an animator is
// skipped, as optional scene parts are.
void fireTrigger(Node* node, std::string_view trigger);

}  // namespace platform
