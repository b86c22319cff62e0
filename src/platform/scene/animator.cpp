/*
 * Turns named triggers into state changes and each state into a set of tweens on the node. The
 * constructor checks the table, so later code can index states without checking. setTrigger()
 * queues a name and takePending() matches the queue against the transitions, calling enter() for
 * each match; play() enters a state directly. Until awake() has stored the rest pose and set
 * ready_, both only record what was asked. update() does nothing but advance the pulse.
 */
#include "platform/scene/animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace platform {

namespace {
// The largest size_t, which cannot be a real index into the states.
constexpr size_t kNone = static_cast<size_t>(-1);
}

Animator::Animator(AnimatorTable table, TriggerLog* log) : table_(std::move(table)), log_(log) {
  if (table_.states.empty()) throw std::invalid_argument("animator table has no states");
  for (size_t i = 0; i < table_.states.size(); ++i) {
    const auto& s = table_.states[i];
    if (s.name.empty() || s.name == kAny)
      throw std::invalid_argument("animator state name '" + s.name + "' is reserved or empty");
    // indexOf() returns the first match, so a repeated name gives a smaller index: "idle" at 0 and
    // 2 yields 0 when i is 2.
    if (indexOf(s.name) != i) throw std::invalid_argument("duplicate animator state " + s.name);
    // Stays false when no state scales or pulses; the animator then never writes the node's scale,
    // leaving it to other code.
    managesScale_ = managesScale_ || s.scale || s.pulse;
  }
  for (const auto& t : table_.transitions) {
    if (t.from != kAny && indexOf(t.from) == kNone)
      throw std::invalid_argument("animator transition from unknown state " + t.from);
    if (indexOf(t.to) == kNone)
      throw std::invalid_argument("animator transition to unknown state " + t.to);
  }
  if (!table_.initial.empty()) {
    current_ = indexOf(table_.initial);
    if (current_ == kNone)
      throw std::invalid_argument("unknown initial animator state " + table_.initial);
  }
}

size_t Animator::indexOf(std::string_view state) const {
  for (size_t i = 0; i < table_.states.size(); ++i)
    if (table_.states[i].name == state) return i;
  return kNone;
}

void Animator::setTrigger(std::string_view name) {
  // Logged on every call, while the pending list below holds a name only once.
  if (log_) log_->record(node().path(), std::string(name));
  if (!hasPendingTrigger(name)) pending_.emplace_back(name);
  takePending();
}

void Animator::resetTrigger(std::string_view name) {
  std::erase_if(pending_, [&](const std::string& p) { return p == name; });
}

bool Animator::hasPendingTrigger(std::string_view name) const {
  return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

void Animator::play(std::string_view state, bool instant) {
  const size_t i = indexOf(state);
  if (i == kNone) throw std::invalid_argument("unknown animator state " + std::string(state));
  // Before awake only the choice is kept, and awake then applies it without tweens whatever
  // `instant` said.
  current_ = i;
  if (!ready_) return;  // awake applies it
  enter(i, instant);
  takePending();
}

bool Animator::isPlaying() const {
  return fadeTween_.isActive() || moveTween_.isActive() || scaleTween_.isActive();
}

void Animator::takePending() {
  if (!ready_ || !isActiveAndEnabled()) return;
  // Each pass takes one trigger, so a chain of pending triggers settles and ends.
  for (bool moved = true; moved;) {
    moved = false;
    const std::string& from = currentState();
    // Older triggers are tried first, then transitions in table order. With "b" and "a" pending,
    // and only "a" accepted here, "a" is taken; the next pass retries "b" from the new state.
    // Setting moved ends both loops before the shifted indexes are used again.
    for (size_t p = 0; p < pending_.size() && !moved; ++p) {
      for (const auto& t : table_.transitions) {
        if (t.trigger != pending_[p] || (t.from != kAny && t.from != from)) continue;
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(p));
        current_ = indexOf(t.to);
        enter(current_, false);
        moved = true;
        break;
      }
    }
  }
}

void Animator::enter(size_t state, bool instant) {
  // The old tweens go first, or a fade-out still running from a hidden state would later hide a
  // node this state shows.
  killLook();
  const AnimatorState& s = table_.states[state];
  Node& n = node();
  TweenManager& tweens = scene().tweens();
  const float duration = instant ? 0 : s.duration;

  // An explicit fade wins even for a hidden state, which then fades to that opacity before the
  // node is hidden.
  const float opacity = s.fade.value_or(s.visible ? 1.0f : 0.0f);
  if (s.visible) n.setVisible(true);
  if (duration <= 0) {
    n.setOpacity(opacity);
    if (!s.visible) n.setVisible(false);
  } else {
    fadeTween_ = tweens.fade(n, opacity, duration);
    if (!s.visible) fadeTween_.onComplete([&n] { n.setVisible(false); });
  }

  if (s.slide) {
    const Vec3 to = restPosition_ + *s.slide;
    if (duration <= 0) {
      n.setLocalPosition(to);
    } else {
      moveTween_ = tweens.move(n, to, duration);
    }
  }

  pulse_ = s.pulse;
  pulsePhase_ = 0;
  // Starts from the factor reached so far rather than the node's scale, which includes the pulse.
  // A tween to 1.2 interrupted at 1.1 continues from 1.1.
  if (s.scale && duration > 0) {
    scaleTween_ = tweens.value<float>(scaleFactor_, *s.scale, duration, [this](float f) {
      scaleFactor_ = f;
      applyScale();
    });
  } else {
    if (s.scale) scaleFactor_ = *s.scale;
    if (managesScale_) applyScale();  // also drops a finished state's pulse
  }
}

void Animator::killLook() {
  fadeTween_.kill();
  moveTween_.kill();
  scaleTween_.kill();
}

void Animator::applyScale() {
  float pulse = 1;
  if (pulse_ && pulse_->period > 0) {
    const float turn = 2 * std::numbers::pi_v<float> * pulsePhase_ / pulse_->period;
    // Swells from 1 to 1 + amount and back. With amount 0.1 and period 0.6, phase 0 gives 1, phase
    // 0.3 gives cos = -1 and so 1.1, and phase 0.6 gives 1 again.
    pulse = 1 + pulse_->amount * 0.5f * (1 - std::cos(turn));
  }
  node().setLocalScale(restScale_ * (scaleFactor_ * pulse));
}

void Animator::awake() {
  // The rest pose is read before enter(), which may already move or scale the node.
  restPosition_ = node().localPosition();
  restScale_ = node().localScale();
  ready_ = true;
  enter(current_, true);
}

void Animator::onEnable() { takePending(); }

void Animator::update(float dt) {
  if (!pulse_ || pulse_->period <= 0) return;
  // Wrapping keeps the phase below one period: with period 0.6, 0.58 + 0.05 becomes 0.03.
  pulsePhase_ = std::fmod(pulsePhase_ + dt, pulse_->period);
  applyScale();
}

void Animator::onDestroy() {
  // The scale tween's setter points at this component.
  killLook();
  // From here on setTrigger() only queues and play() only stores the state, so no new tween
  // starts.
  ready_ = false;
}

void fireTrigger(Node* node, std::string_view trigger) {
  if (!node) return;
  if (auto* a = node->get<Animator>()) a->setTrigger(trigger);
}

}  // namespace platform
