#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/math.h"
#include "platform/scene/prefab.h"

namespace platform {

class Scene;

// A named object in the scene tree. Parents own their children; destroying is deferred to the
// end of the frame. Transforms are 2D in effect: world position follows the parents' z
// rotation and scale.
class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  Scene* scene() const { return scene_; }

  // --- tree ---
  Node* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Node* child(size_t index) const;
  Node* find(std::string_view name) const;         // direct child by name
  Node* findPath(std::string_view path) const;     // "Panel/Grid/Cell7"
  Node* findDescendant(std::string_view name) const;  // depth first, this node excluded
  size_t siblingIndex() const;
  void setSiblingIndex(size_t index);
  std::string path() const;  // names from below the scene root, joined by '/'

  Node& createChild(std::string name);
  Node& addChild(std::unique_ptr<Node> child);
  // Moves this node under `newParent`, keeping its local transform.
  void setParent(Node& newParent);
  // Makes a fresh copy of `prefab` under this node.
  Node& instantiate(const PrefabRef& prefab);
  // A new instance of the template this node was made from, under `parent`.
  Node& cloneUnder(Node& parent) const;
  const PrefabRef& prefab() const { return prefab_; }

  // --- activity ---
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  // Drawing and hit-testing only; unlike setActive it leaves behaviour running.
  bool visible() const { return visible_; }
  void setVisible(bool on) { visible_ = on; }

  // --- transform ---
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localEuler() const { return localEuler_; }
  void setLocalEuler(Vec3 e) { localEuler_ = e; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 worldPosition() const;
  void setWorldPosition(Vec3 p);
  float worldRotationZ() const;
  Vec3 worldScale() const;
  Vec3 toLocal(Vec3 world) const;  // a world point in this node's space
  Vec3 toWorld(Vec3 local) const;
  float opacity() const { return opacity_; }
  void setOpacity(float a) { opacity_ = a; }
  float worldOpacity() const;

  // --- components ---
  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getInChildren<T>()) return t;
    return nullptr;
  }
  size_t componentCount() const { return components_.size(); }
  Component& component(size_t i) const { return *components_[i]; }

  // --- messages ---
  // Calls every handler of `name` on this node's components; false when none handles it.
  bool send(std::string_view name, const std::any& arg = {});
  // The same after `seconds`; cancelled if the node is destroyed first.
  void sendDelayed(std::string name, double seconds, std::any arg = {});

  // --- destruction ---
  void destroy();                // at the end of the frame
  void destroy(double seconds);  // after a delay
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class Scene;
  friend class Component;

  void attach(std::unique_ptr<Component> c);
  void setScene(Scene* s);
  void refreshActive(bool parentActive);

  std::string name_;
  Scene* scene_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  PrefabRef prefab_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  float opacity_ = 1;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool visible_ = true;
  bool destroyPending_ = false;
  bool tornDown_ = false;
};

}  // namespace platform
