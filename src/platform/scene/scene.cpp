/*
 * Runs the life of components and the frame around them. A component added to an active node is
 * awoken and enabled at once, or after the outermost construct() ends; its start comes with its
 * first update. step() walks the tree parents first, and nodes queued for destruction stay
 * allocated until endOfFrame() tears them down and frees them.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

Scene::Scene(std::string name, const FrameTime& time, Services* services)
    : name_(std::move(name)),
      time_(time),
      services_(services),
      scheduler_(Scheduler::create(time)),
      root_(std::make_unique<Node>(name_)) {
  root_->scene_ = this;
}

// Torn down explicitly while the scheduler and tweens still exist, because teardown and the
// component callbacks use them.
Scene::~Scene() {
  teardown(*root_);
  destroyQueue_.clear();
  pending_.clear();
}

Services& Scene::services() const {
  if (!services_) throw std::logic_error("scene '" + name_ + "' has no services");
  return *services_;
}

void Scene::componentAdded(Component& c) {
  // Made during the update pass: its start and first update wait for the next frame.
  if (updating_) c.skipUntilFrame_ = time_.frame + 1;
  if (constructing_ > 0) {
    pending_.push_back(&c);
  } else {
    awaken(c);
  }
}

// Safe to repeat: awake runs once, and onEnable only on a change to live. During a build the
// component is listed once and handled by flushPending().
void Scene::awaken(Component& c) {
  if (c.destroyed_ || !c.node_->activeInHierarchy()) return;
  if (constructing_ > 0 && !c.awoken_) {
    if (std::find(pending_.begin(), pending_.end(), &c) == pending_.end()) pending_.push_back(&c);
    return;
  }
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  // Checked again because awake may have disabled or destroyed the component, or switched its node
  // off.
  if (c.enabled_ && !c.live_ && !c.destroyed_ && c.node_->activeInHierarchy()) {
    c.live_ = true;
    c.onEnable();
  }
}

void Scene::deactivate(Component& c) {
  if (c.live_) {
    c.live_ = false;
    c.onDisable();
  }
  scheduler_->stopOwnedBy(&c);
}

// Inactive branches are left out; refreshActive() awakens them when they are switched on.
void Scene::adoptSubtree(Node& n) {
  if (!n.activeInHierarchy()) return;
  for (size_t i = 0; i < n.components_.size(); ++i) {
    componentAdded(*n.components_[i]);
  }
  for (size_t i = 0; i < n.children_.size(); ++i) adoptSubtree(*n.children_[i]);
}

void Scene::flushPending() {
  // Index loop: an awake may build more nodes and append to the list.
  for (size_t i = 0; i < pending_.size(); ++i) awaken(*pending_[i]);
  pending_.clear();
}

void Scene::queueDestroy(Node& n) { destroyQueue_.push_back(&n); }

// All onDisable calls on a node come before its first onDestroy, and the node is finished before
// its children. Components that never awoke get no onDestroy. Memory is not freed here.
void Scene::teardown(Node& n) {
  n.tornDown_ = true;
  for (size_t i = 0; i < n.components_.size(); ++i) {
    Component& c = *n.components_[i];
    if (c.live_) {
      c.live_ = false;
      c.onDisable();
    }
  }
  for (size_t i = 0; i < n.components_.size(); ++i) {
    Component& c = *n.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    if (c.awoken_) c.onDestroy();
    scheduler_->stopOwnedBy(&c);
  }
  scheduler_->stopOwnedBy(&n);
  tweens_.killTweensOf(&n, false);
  for (size_t i = 0; i < n.children_.size(); ++i) teardown(*n.children_[i]);
}

void Scene::endOfFrame() {
  // Destroys requested by callbacks during teardown join the queue and are handled in this same
  // loop.
  while (!destroyQueue_.empty()) {
    Node* n = destroyQueue_.front();
    destroyQueue_.erase(destroyQueue_.begin());
    if (n == root_.get()) continue;  // the root goes with the scene
    teardown(*n);
    // Descendants queued on their own are gone with this one.
    std::erase_if(destroyQueue_, [](Node* q) { return q->tornDown_; });
    // Unlinking frees the node and its subtree, so it must follow the queue purge, which still
    // reads the torn-down flags.
    Node* parent = n->parent_;
    auto& sib = parent->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [n](auto& c) { return c.get() == n; });
    if (it != sib.end()) sib.erase(it);
  }
}

void Scene::updateNode(Node& n, float dt) {
  if (!n.activeInHierarchy() || n.tornDown_) return;
  for (size_t i = 0; i < n.components_.size(); ++i) {
    Component& c = *n.components_[i];
    // A component added in the update pass of frame 10 has skip frame 11, so it is passed over
    // even if the walk reaches it in frame 10.
    if (!c.live_ || time_.frame < c.skipUntilFrame_) continue;
    if (!c.started_) {
      c.started_ = true;
      c.start();
      // start may have disabled the component, in which case its update is dropped.
      if (!c.live_) continue;
    }
    c.update(dt);
  }
  for (size_t i = 0; i < n.children_.size(); ++i) updateNode(*n.children_[i], dt);
}

void Scene::lateUpdateNode(Node& n, float dt) {
  if (!n.activeInHierarchy() || n.tornDown_) return;
  for (size_t i = 0; i < n.components_.size(); ++i) {
    Component& c = *n.components_[i];
    // Requires started, so a component made this frame gets no late update before its first
    // update.
    if (c.live_ && c.started_) c.lateUpdate(dt);
  }
  for (size_t i = 0; i < n.children_.size(); ++i) lateUpdateNode(*n.children_[i], dt);
}

void Scene::step(float dt) {
  ++steps_;
  updating_ = true;
  updateNode(*root_, dt);
  // Cleared before the scheduler and tweens run: what they add needs no skip frame, as the update
  // walk is already over.
  updating_ = false;
  scheduler_->step();
  tweens_.step(dt);
  lateUpdateNode(*root_, dt);
  endOfFrame();
}

}  // namespace platform
