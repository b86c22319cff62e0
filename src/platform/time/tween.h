#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/time/ease.h"
#include "platform/math.h"

namespace platform {

class Node;
class TweenStepper;

namespace detail {
struct TweenList;
}

// How a rotate tween treats angles. Shortest wraps each axis' change into [-180, 180];
// FullAngle goes the whole numeric difference, so 0 -> -3600 spins ten turns.
enum class RotateMode { Shortest, FullAngle };

// A handle to one tween, also used to configure it right after it is made. It holds only an
// id, so it stays safe to keep: once the tween has finished or been killed, or its manager is
// gone, every call is a no-op and isActive() is false.
class Tween {
 public:
  Tween() = default;

  // Seconds to wait before starting; node tweens read their start value when it ends.
  Tween& delay(float seconds);
  Tween& ease(Ease e);
  // Ties a value tween to a node: it dies with the node, as node tweens do. Use it whenever
  // the setter touches a node (a label counting up, a bar filling).
  Tween& bindTo(const Node& node);
  // Called after each step that moved the value, with the linear progress in [0, 1].
  Tween& onUpdate(std::function<void(float)> fn);
  // Called once, when the tween reaches its end (or is killed with complete = true).
  Tween& onComplete(std::function<void()> fn);

  // Stops the tween. With complete it first jumps to the end value and calls onComplete;
  // without, the value stays where it is and onComplete is not called.
  void kill(bool complete = false);
  // Waiting out its delay or running.
  bool isActive() const;
  uint64_t id() const { return id_; }

 private:
  friend class TweenManager;
  Tween(std::weak_ptr<detail::TweenList> list, uint64_t id) : list_(std::move(list)), id_(id) {}
  TweenStepper* find() const;

  std::weak_ptr<detail::TweenList> list_;
  uint64_t id_ = 0;
};

// Owns and steps every tween of a scene. Tweens made during a step (from a callback) start
// stepping on the next step.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // From `from` to `to` through `set`; T is double, float, Vec2 or Vec3.
  template <class T>
  Tween value(T from, T to, float duration, std::type_identity_t<std::function<void(T)>> set);

  // Node tweens die with their node; each reads its start value when it starts.
  Tween move(Node& node, Vec3 to, float duration);       // local position
  Tween moveWorld(Node& node, Vec3 to, float duration);  // world position
  Tween rotate(Node& node, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Shortest);
  Tween scale(Node& node, Vec3 to, float duration);
  Tween fade(Node& node, float toOpacity, float duration);
  // Along a Catmull-Rom curve in local space from the node's position through every waypoint,
  // sampled `samplesPerSegment` times per segment, at even speed; it ends on the last waypoint.
  Tween path(Node& node, std::span<const Vec3> waypoints, float duration,
             int samplesPerSegment = 10);

  void step(float dt);
  // Kills every tween of `node` (see Tween::kill for `complete`).
  void killTweensOf(const Node* node, bool complete = false);
  void killAll(bool complete = false);
  // Tweens still waiting or running.
  size_t activeCount() const;

 private:
  Tween add(std::unique_ptr<TweenStepper> t);

  std::shared_ptr<detail::TweenList> list_;
};

}  // namespace platform
