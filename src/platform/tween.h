#pragma once

namespace platform {

class Node;

// Placeholder until the tween system lands: the scene steps it and kills a node's tweens
// when the node dies.
class TweenManager {
 public:
  void step(float /*dt*/) {}
  void killTweensOf(const Node* /*node*/, bool /*complete*/ = false) {}
};

}  // namespace platform
