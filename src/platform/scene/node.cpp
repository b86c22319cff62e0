/*
 * Keeps the scene tree: child ownership, name lookup, inherited activity, transforms and messages.
 * New and moved nodes all pass through addChild(), which links them, hands down the scene and
 * activity, then lets the scene awaken what is new to it. World values are not cached; each query
 * walks up the parents. Component callbacks for activity changes and the freeing of destroyed
 * nodes are left to Scene.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/scene/scene.h"

namespace platform {

namespace {
Vec3 rotateZ(Vec3 p, float degrees) {
  if (degrees == 0) return p;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
// A zero scale has no inverse, so toLocal() yields 0 on that axis instead of an infinity or NaN.
float safeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}
Node::~Node() = default;

Node* Node::child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

Node* Node::find(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name && !c->tornDown_) return c.get();
  return nullptr;
}

// Takes one name per step: "Panel/Grid" looks up "Panel" here, then "Grid" below it. An empty path
// gives this node itself, and a missing name ends the walk with null.
Node* Node::findPath(std::string_view path) const {
  const Node* at = this;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    at = at->find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(at);
}

// A match deep under an earlier child wins over a later direct child. Torn-down branches are
// skipped whole.
Node* Node::findDescendant(std::string_view name) const {
  for (auto& c : children_) {
    if (c->tornDown_) continue;
    if (c->name_ == name) return c.get();
    if (Node* n = c->findDescendant(name)) return n;
  }
  return nullptr;
}

size_t Node::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return i;
  return 0;
}

// The index is the final position, counted after removal: in A, B, C, moving A to 2 leaves B, C
// and then appends A. Larger indexes are clamped to the last place.
void Node::setSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  const size_t from = siblingIndex();
  index = std::min(index, sib.size() - 1);
  auto self = std::move(sib[from]);
  sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(from));
  sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// The root's own name is left out, so the result can be given to findPath() on the root.
std::string Node::path() const {
  if (!parent_) return {};
  std::string above = parent_->path();
  return above.empty() ? name_ : above + "/" + name_;
}

Node& Node::createChild(std::string name) {
  return addChild(std::make_unique<Node>(std::move(name)));
}

Node& Node::addChild(std::unique_ptr<Node> child) {
  Node& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  // Must be read before setScene() overwrites the child's scene; a move within one scene does not
  // adopt the subtree again.
  const bool entersScene = scene_ && ref.scene_ != scene_;
  ref.setScene(scene_);
  // Awakens or deactivates only nodes whose inherited state changes. Nodes that were already
  // active are reached by adoptSubtree() below.
  ref.refreshActive(activeInHierarchy_);
  if (entersScene) scene_->adoptSubtree(ref);
  return ref;
}

void Node::setParent(Node& newParent) {
  if (&newParent == parent_ || &newParent == this) return;
  // Walks up from the new parent; meeting this node would mean a cycle in which the subtree owns
  // itself.
  for (const Node* p = &newParent; p; p = p->parent_)
    if (p == this) throw std::logic_error("a node cannot become its own descendant");
  std::unique_ptr<Node> self;
  if (parent_) {
    auto& sib = parent_->children_;
    const size_t at = siblingIndex();
    self = std::move(sib[at]);
    sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    throw std::logic_error("a root node is owned by its scene");
  }
  newParent.addChild(std::move(self));
}

Node& Node::instantiate(const PrefabRef& prefab) {
  if (!prefab) throw std::logic_error("instantiate without a template");
  Node& n = createChild(prefab->name);
  n.prefab_ = prefab;
  // Inside construct() the components wait for the whole subtree before awaking. Without a scene
  // they stay dormant until addChild() brings the tree into one.
  if (scene_) {
    scene_->construct([&] { prefab->build(n); });
  } else {
    prefab->build(n);
  }
  return n;
}

Node& Node::cloneUnder(Node& parent) const {
  if (!prefab_) throw std::logic_error("node '" + name_ + "' was not made from a template");
  return parent.instantiate(prefab_);
}

void Node::setActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where nothing changes: a child switched off by itself stays off when its parent comes on,
// and its subtree is not visited. Index loops are used because callbacks may add components or
// children.
void Node::refreshActive(bool parentActive) {
  const bool now = active_ && parentActive;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (scene_) {
    for (size_t i = 0; i < components_.size(); ++i) {
      if (now) {
        scene_->awaken(*components_[i]);
      } else {
        scene_->deactivate(*components_[i]);
      }
      // A callback may have flipped this node again; the newer call has done the rest.
      if (activeInHierarchy_ != now) return;
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(now);
}

void Node::setScene(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->setScene(s);
}

// Scales, rotates, then translates at each level. With scale 2, a 90 degree turn and position (10,
// 0), local (1, 0) becomes (2, 0), (0, 2), then (10, 2).
Vec3 Node::toWorld(Vec3 local) const {
  Vec3 p = rotateZ(local * localScale_, localEuler_.z) + localPosition_;
  return parent_ ? parent_->toWorld(p) : p;
}

// Undoes toWorld() in reverse, outermost parent first, so each level receives a point in its
// parent's space.
Vec3 Node::toLocal(Vec3 world) const {
  Vec3 p = parent_ ? parent_->toLocal(world) : world;
  p = rotateZ(p - localPosition_, -localEuler_.z);
  return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Vec3 Node::worldPosition() const {
  return parent_ ? parent_->toWorld(localPosition_) : localPosition_;
}

void Node::setWorldPosition(Vec3 p) { localPosition_ = parent_ ? parent_->toLocal(p) : p; }

float Node::worldRotationZ() const {
  return localEuler_.z + (parent_ ? parent_->worldRotationZ() : 0.0f);
}

Vec3 Node::worldScale() const {
  return parent_ ? parent_->worldScale() * localScale_ : localScale_;
}

float Node::worldOpacity() const {
  return opacity_ * (parent_ ? parent_->worldOpacity() : 1.0f);
}

void Node::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // The back pointer comes first, since the scene reads the node's activity through it when it
  // awakens the component.
  c->node_ = this;
  components_.push_back(std::move(c));
  if (scene_) scene_->componentAdded(ref);
}

bool Node::send(std::string_view name, const std::any& arg) {
  bool handled = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    for (size_t r = 0; r < c.receivers_.size(); ++r) {
      if (c.receivers_[r].first != name) continue;
      handled = true;
      auto handler = c.receivers_[r].second;  // the handler may add receivers
      handler(arg);
    }
  }
  return handled;
}

void Node::sendDelayed(std::string name, double seconds, std::any arg) {
  if (!scene_) return;
  // The node is passed as owner so that teardown can cancel the call before the captured pointer
  // dangles.
  scene_->scheduler().after(
      seconds, [this, name = std::move(name), arg = std::move(arg)] { send(name, arg); }, this);
}

void Node::destroy() {
  // The pending flag keeps a node from being queued twice. Outside a scene the call has no effect.
  if (destroyPending_ || !scene_) return;
  destroyPending_ = true;
  scene_->queueDestroy(*this);
}

void Node::destroy(double seconds) {
  if (!scene_) return;
  scene_->scheduler().after(seconds, [this] { destroy(); }, this);
}

}  // namespace platform
