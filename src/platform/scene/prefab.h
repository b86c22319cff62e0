#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Node;

// A template: a builder that fills a fresh node with its subtree and components. Every copy
// of a template is a new instantiation, never a copy of a live node's state.
struct Prefab {
  std::string name;
  std::function<void(Node&)> build;
};
using PrefabRef = std::shared_ptr<const Prefab>;

inline PrefabRef makePrefab(std::string name, std::function<void(Node&)> build) {
  return std::make_shared<const Prefab>(Prefab{std::move(name), std::move(build)});
}

}  // namespace platform
