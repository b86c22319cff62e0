#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/time/frame_time.h"
#include "platform/scene/node.h"
#include "platform/time/scheduler.h"
#include "platform/time/tween.h"

namespace platform {

struct Services;

// One loaded scene: its node tree, the sequences and delayed calls of its components, and
// its tweens. Destroying the scene tears down every component.
class Scene {
 public:
  Scene(std::string name, const FrameTime& time, Services* services = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Node& root() { return *root_; }
  const Node& root() const { return *root_; }
  Scheduler& scheduler() { return *scheduler_; }
  const std::shared_ptr<Scheduler>& schedulerRef() { return scheduler_; }
  TweenManager& tweens() { return tweens_; }
  const FrameTime& time() const { return time_; }
  Services& services() const;
  bool hasServices() const { return services_ != nullptr; }

  // Builds a subtree; the awake and onEnable of every component added inside run after the
  // build, so that they see the whole subtree.
  template <class F>
  void construct(F&& build) {
    ++constructing_;
    struct Guard {
      Scene& s;
      ~Guard() {
        if (--s.constructing_ == 0) s.flushPending();
      }
    } guard{*this};
    build();
  }

  // One frame: updates, sequences and delayed calls, tweens, late updates, then the
  // destroys asked for during the frame.
  void step(float dt);
  // Destroys what was asked for; step() calls it last.
  void endOfFrame();
  // Frames stepped so far. Before the first, its components have not started: what they make
  // then (a machine's reels) is not there yet.
  uint64_t steps() const { return steps_; }

 private:
  friend class Node;
  friend class Component;

  void componentAdded(Component& c);
  void awaken(Component& c);
  void deactivate(Component& c);
  void adoptSubtree(Node& n);
  void flushPending();
  void queueDestroy(Node& n);
  void teardown(Node& n);
  void updateNode(Node& n, float dt);
  void lateUpdateNode(Node& n, float dt);

  std::string name_;
  const FrameTime& time_;
  Services* services_;
  std::shared_ptr<Scheduler> scheduler_;
  TweenManager tweens_;
  std::unique_ptr<Node> root_;
  std::vector<Component*> pending_;
  std::vector<Node*> destroyQueue_;
  int constructing_ = 0;
  bool updating_ = false;
  uint64_t steps_ = 0;
};

}  // namespace platform
