#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/time/sequence.h"

namespace platform {

class Node;
class Scene;
struct Services;

// Behaviour attached to a node. The scene calls, in this order: awake (once, when the node is
// first active in a live scene), onEnable, start (before the first update), update,
// lateUpdate (after every update of the frame), onDisable, onDestroy.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& node() const { return *node_; }
  Scene& scene() const;
  Services& services() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on a node that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  // Starts a sequence owned by this component: it stops when the component is destroyed,
  // disabled or its node deactivated.
  SequenceHandle startSequence(Sequence seq);
  // Calls `fn` after `seconds`, with the same ownership as a sequence.
  SequenceHandle delay(double seconds, std::function<void()> fn);
  void stopAllSequences();

  // Handles the message `name` sent to this component's node.
  void receive(std::string name, std::function<void(const std::any&)> handler);

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update(float /*dt*/) {}
  virtual void lateUpdate(float /*dt*/) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class Node;
  friend class Scene;

  Node* node_ = nullptr;
  std::vector<std::pair<std::string, std::function<void(const std::any&)>>> receivers_;
  uint64_t skipUntilFrame_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable called and onDisable not yet
  bool destroyed_ = false;
};

}  // namespace platform
