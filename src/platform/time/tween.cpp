/*
 * Moves values and node properties over time. Each factory of TweenManager wraps its request in a
 * stepper, and add() gives it an id and puts it in a list shared with the Tween handles, which
 * look the stepper up by id when used and so do nothing once it has ended. step() passes the
 * frame's time to the steppers, which ease it, write the value and call back. Ended tweens are
 * only marked done; they leave the list when a pass of forEach() ends with no other loop running,
 * so callbacks may add or kill tweens.
 */
#include "platform/time/tween.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "platform/scene/node.h"
#include "platform/time/spline_path.h"

namespace platform {

namespace {
// Some float frame steps (1/50 s) sum to a hair under one second; without slack a one-second
// tween would take an extra frame.
constexpr double kSlack = 1e-5;
}  // namespace

// One running tween: waits out its delay, then moves its value on each step until the end.
class TweenStepper {
 public:
  // A negative duration counts as 0, and such a tween jumps to its end on its first step past the
  // delay; step() then takes the finished branch and never divides by the duration.
  TweenStepper(const Node* target, float duration)
      : target_(target), duration_(std::max(0.0f, duration)) {}
  virtual ~TweenStepper() = default;
  TweenStepper(const TweenStepper&) = delete;
  TweenStepper& operator=(const TweenStepper&) = delete;

  // With a delay of 0.05 s and steps of 0.02 s, the third step brings waited_ to 0.06, so the
  // tween starts with the 0.01 s left over instead of losing it.
  void step(float dt) {
    if (done_) return;
    double run = dt;
    if (!started_) {
      waited_ += dt;
      if (waited_ + kSlack < delay_) return;
      run = std::max(0.0, waited_ - delay_);  // the part of this step past the delay
      started_ = true;
      // Steppers read their start value here, so a change made to the node during the delay is
      // picked up.
      begin();
    }
    elapsed_ = std::min(elapsed_ + run, static_cast<double>(duration_));
    const bool finished = elapsed_ + kSlack >= duration_;
    const float t = finished ? 1.0f : static_cast<float>(elapsed_ / duration_);
    if (finished) {
      applyEnd();
    } else {
      apply(platform::ease(ease_, t));
    }
    // Callers get the linear progress, not the eased one.
    if (onUpdate_) onUpdate_(t);
    if (done_ || !finished) return;  // done_ here: killed from onUpdate
    // Set before the callback, so a kill() from onComplete does nothing and cannot call it twice.
    done_ = true;
    if (onComplete_) onComplete_();
  }

  // With `complete` the tween jumps to its end even during its delay. applyEnd() must therefore
  // not rely on begin() having run.
  void kill(bool complete) {
    if (done_) return;
    done_ = true;
    if (!complete) return;
    applyEnd();
    if (onComplete_) onComplete_();
  }

  bool done() const { return done_; }
  const Node* target() const { return target_; }

  uint64_t id = 0;

 protected:
  virtual void begin() {}
  virtual void apply(float eased) = 0;
  virtual void applyEnd() = 0;

 private:
  friend class Tween;
  const Node* target_;
  float duration_;
  float delay_ = 0;
  Ease ease_ = Ease::OutQuad;
  std::function<void(float)> onUpdate_;
  std::function<void()> onComplete_;
  double waited_ = 0;
  double elapsed_ = 0;
  bool started_ = false;
  bool done_ = false;
};

namespace detail {
// The tweens of a manager, in id order, with an index from each node to the ids of the tweens
// bound to it, so that a node going away finds its own tweens without looking at anyone else's.
struct TweenList {
  std::vector<std::unique_ptr<TweenStepper>> items;  // in id order
  std::unordered_map<const Node*, std::vector<uint64_t>> byNode;
  uint64_t nextId = 1;
  int busy = 0;  // nested loops over items; finished ones are dropped when it returns to 0
  bool anyDone = false;

  // An ended tween counts as missing even while it is still in the list, which is what makes
  // handles to it inert.
  TweenStepper* find(uint64_t id) const {
    auto it = std::lower_bound(items.begin(), items.end(), id,
                               [](const auto& t, uint64_t v) { return t->id < v; });
    if (it == items.end() || (*it)->id != id || (*it)->done()) return nullptr;
    return it->get();
  }
  void index(const Node* node, uint64_t id) {
    if (node) byNode[node].push_back(id);
  }
  void unindex(const Node* node, uint64_t id) {
    auto it = byNode.find(node);
    if (it == byNode.end()) return;
    std::erase(it->second, id);
    if (it->second.empty()) byNode.erase(it);
  }
  // Finished tweens leave the list once per step, not on every kill: destroying many nodes in
  // one frame then costs each only its own tweens.
  void compact() {
    if (busy != 0 || !anyDone) return;
    anyDone = false;
    std::erase_if(items, [this](const auto& t) {
      if (!t->done()) return false;
      unindex(t->target(), t->id);
      return true;
    });
  }
  template <class F>
  void forEach(F&& f) {
    ++busy;
    // Tweens added by a callback in the loop are left for the next pass.
    const size_t n = items.size();
    // By index, since a callback may add a tween and make the vector reallocate; the steppers
    // themselves are on the heap and stay put.
    for (size_t i = 0; i < n; ++i) f(*items[i]);
    --busy;
    anyDone = true;
    compact();
  }
};
}  // namespace detail

namespace {

template <class T>
T lerpValue(T a, T b, float t) {
  if constexpr (std::is_same_v<T, double>) {
    return a + (b - a) * static_cast<double>(t);
  } else {
    return a + (b - a) * t;
  }
}

template <class T>
class ValueStepper final : public TweenStepper {
 public:
  // No target: such a tween is tied to a node only if bindTo() is called.
  ValueStepper(T from, T to, float duration, std::function<void(T)> set)
      : TweenStepper(nullptr, duration), from_(from), to_(to), set_(std::move(set)) {}

 private:
  void apply(float e) override { set_(lerpValue(from_, to_, e)); }
  void applyEnd() override { set_(to_); }
  T from_, to_;
  std::function<void(T)> set_;
};

// Folds an angle into -180 to 180: 350 becomes -10, -270 becomes 90, and 180 itself stays. fmod
// keeps the sign, so both ends need a correction.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Position, world position, rotation or scale: all a Vec3 behind a getter and a setter.
class NodeVec3Stepper final : public TweenStepper {
 public:
  using Getter = Vec3 (Node::*)() const;
  using Setter = void (Node::*)(Vec3);
  NodeVec3Stepper(Node& node, Getter get, Setter set, Vec3 to, float duration,
                  bool shortestAngles = false)
      : TweenStepper(&node, duration),
        node_(node),
        get_(get),
        set_(set),
        to_(to),
        shortest_(shortestAngles) {}

 private:
  void begin() override {
    from_ = (node_.*get_)();
    delta_ = to_ - from_;
    // From 350 to 10 the plain difference is -340, which wraps to 20, so the node turns forward
    // through 360. applyEnd() then sets 10, not 370.
    if (shortest_) delta_ = {wrapDegrees(delta_.x), wrapDegrees(delta_.y), wrapDegrees(delta_.z)};
  }
  void apply(float e) override { (node_.*set_)(from_ + delta_ * e); }
  void applyEnd() override { (node_.*set_)(to_); }

  Node& node_;
  Getter get_;
  Setter set_;
  Vec3 to_, from_{}, delta_{};
  bool shortest_;
};

class FadeStepper final : public TweenStepper {
 public:
  FadeStepper(Node& node, float to, float duration)
      : TweenStepper(&node, duration), node_(node), to_(to) {}

 private:
  void begin() override { from_ = node_.opacity(); }
  void apply(float e) override { node_.setOpacity(lerp(from_, to_, e)); }
  void applyEnd() override { node_.setOpacity(to_); }
  Node& node_;
  float to_, from_ = 0;
};

class PathStepper final : public TweenStepper {
 public:
  // The waypoints are copied because the span does not own them and the path is built only when
  // the delay is over.
  PathStepper(Node& node, std::span<const Vec3> waypoints, float duration, int samples)
      : TweenStepper(&node, duration),
        node_(node),
        waypoints_(waypoints.begin(), waypoints.end()),
        samples_(samples) {}

 private:
  void begin() override {
    path_ = PolylinePath::catmullRom(node_.localPosition(), waypoints_, samples_);
  }
  // at() goes by arc length, so the easing alone sets the speed, however unevenly the waypoints
  // are spaced.
  void apply(float e) override { node_.setLocalPosition(path_.at(e)); }
  void applyEnd() override {
    if (!waypoints_.empty()) node_.setLocalPosition(waypoints_.back());
  }
  Node& node_;
  std::vector<Vec3> waypoints_;
  int samples_;
  PolylinePath path_;
};

}  // namespace

// --- Tween ---

TweenStepper* Tween::find() const {
  auto list = list_.lock();
  return list ? list->find(id_) : nullptr;
}

Tween& Tween::delay(float seconds) {
  // Has an effect only before the start; step() does not read delay_ afterwards.
  if (auto* t = find()) t->delay_ = seconds;
  return *this;
}

Tween& Tween::ease(Ease e) {
  if (auto* t = find()) t->ease_ = e;
  return *this;
}

// Changes only which node's killTweensOf() ends the tween; a stepper made for another node keeps
// moving that one. The old index entry has to go before target_ is overwritten, as it is found by
// that node. Binding to the same node again is skipped, which keeps the id from being listed
// twice.
Tween& Tween::bindTo(const Node& node) {
  auto list = list_.lock();
  if (!list) return *this;
  if (auto* t = list->find(id_); t && t->target_ != &node) {
    list->unindex(t->target_, id_);
    t->target_ = &node;
    list->index(&node, id_);
  }
  return *this;
}

Tween& Tween::onUpdate(std::function<void(float)> fn) {
  if (auto* t = find()) t->onUpdate_ = std::move(fn);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  if (auto* t = find()) t->onComplete_ = std::move(fn);
  return *this;
}

void Tween::kill(bool complete) {
  auto list = list_.lock();
  if (!list) return;
  if (auto* t = list->find(id_)) {
    ++list->busy;  // onComplete may add or kill tweens; this one stays until it returns
    t->kill(complete);
    --list->busy;
    list->anyDone = true;
  }
}

bool Tween::isActive() const { return find() != nullptr; }

// --- TweenManager ---

TweenManager::TweenManager() : list_(std::make_shared<detail::TweenList>()) {}
TweenManager::~TweenManager() = default;

Tween TweenManager::add(std::unique_ptr<TweenStepper> t) {
  // Ids grow and are appended in that order, which keeps items sorted for find().
  t->id = list_->nextId++;
  const uint64_t id = t->id;
  list_->index(t->target(), id);
  list_->items.push_back(std::move(t));
  return Tween(list_, id);
}

// type_identity_t keeps `set` out of deduction, so T comes from the two ends and a lambda can be
// passed.
template <class T>
Tween TweenManager::value(T from, T to, float duration,
                          std::type_identity_t<std::function<void(T)>> set) {
  return add(std::make_unique<ValueStepper<T>>(from, to, duration, std::move(set)));
}

// The template body is in this .cpp, so other files can use just the types instantiated here.
template Tween TweenManager::value<double>(double, double, float, std::function<void(double)>);
template Tween TweenManager::value<float>(float, float, float, std::function<void(float)>);
template Tween TweenManager::value<Vec2>(Vec2, Vec2, float, std::function<void(Vec2)>);
template Tween TweenManager::value<Vec3>(Vec3, Vec3, float, std::function<void(Vec3)>);

Tween TweenManager::move(Node& node, Vec3 to, float duration) {
  return add(std::make_unique<NodeVec3Stepper>(node, &Node::localPosition,
                                               &Node::setLocalPosition, to, duration));
}

Tween TweenManager::moveWorld(Node& node, Vec3 to, float duration) {
  return add(std::make_unique<NodeVec3Stepper>(node, &Node::worldPosition,
                                               &Node::setWorldPosition, to, duration));
}

Tween TweenManager::rotate(Node& node, Vec3 toEuler, float duration, RotateMode mode) {
  return add(std::make_unique<NodeVec3Stepper>(node, &Node::localEuler, &Node::setLocalEuler,
                                               toEuler, duration,
                                               mode == RotateMode::Shortest));
}

Tween TweenManager::scale(Node& node, Vec3 to, float duration) {
  return add(std::make_unique<NodeVec3Stepper>(node, &Node::localScale, &Node::setLocalScale,
                                               to, duration));
}

Tween TweenManager::fade(Node& node, float toOpacity, float duration) {
  return add(std::make_unique<FadeStepper>(node, toOpacity, duration));
}

Tween TweenManager::path(Node& node, std::span<const Vec3> waypoints, float duration,
                         int samplesPerSegment) {
  return add(std::make_unique<PathStepper>(node, waypoints, duration, samplesPerSegment));
}

void TweenManager::step(float dt) {
  list_->forEach([dt](TweenStepper& t) { t.step(dt); });
}

void TweenManager::killTweensOf(const Node* node, bool complete) {
  if (!node) return;
  auto it = list_->byNode.find(node);
  if (it == list_->byNode.end()) return;
  // A copy: an onComplete may start new tweens on the node, which live on.
  const std::vector<uint64_t> ids = it->second;
  ++list_->busy;
  for (uint64_t id : ids) {
    // Looked up afresh for each id, since an earlier onComplete may have ended this tween or bound
    // it to another node.
    TweenStepper* t = list_->find(id);
    if (t && t->target() == node) t->kill(complete);
  }
  --list_->busy;
  list_->anyDone = true;
}

void TweenManager::killAll(bool complete) {
  list_->forEach([complete](TweenStepper& t) { t.kill(complete); });
}

size_t TweenManager::activeCount() const {
  // Ended tweens may still be in the list, so its size would be too large.
  return static_cast<size_t>(std::count_if(list_->items.begin(), list_->items.end(),
                                           [](const auto& t) { return !t->done(); }));
}

}  // namespace platform
