/*
 * Holds scene builders by name and owns the one current scene. load() only notes a name, which
 * step() acts on after the current scene's frame; loadNow() switches directly.
 */
#include "platform/scene/scene_manager.h"

namespace platform {

void SceneManager::registerScene(std::string name, SceneBuilder build) {
  builders_[std::move(name)] = std::move(build);
}

bool SceneManager::hasScene(std::string_view name) const {
  return builders_.find(name) != builders_.end();
}

std::vector<std::string> SceneManager::sceneNames() const {
  std::vector<std::string> names;
  for (auto& [name, b] : builders_) names.push_back(name);
  return names;
}

bool SceneManager::load(std::string_view name) {
  if (!hasScene(name)) return false;
  // A later load in the same frame replaces the earlier request.
  pending_ = std::string(name);
  return true;
}

bool SceneManager::loadNow(std::string_view name) {
  if (!hasScene(name)) return false;
  pending_.clear();
  switchTo(std::string(name));
  return true;
}

void SceneManager::switchTo(const std::string& name) {
  // The old scene is gone, with all its components, before the new one is built.
  current_.reset();
  current_ = std::make_unique<Scene>(name, time_, services_);
  Scene& s = *current_;
  auto& build = builders_.find(name)->second;
  // Awakes run when construct() returns, so onLoaded sees a finished scene.
  s.construct([&] { build(s); });
  if (onLoaded) onLoaded(s);
}

void SceneManager::step(float dt) {
  if (current_) current_->step(dt);
  if (!pending_.empty()) {
    // The request is taken out before switching, so a load made by the builder or onLoaded
    // survives until the next step.
    std::string name = std::move(pending_);
    pending_.clear();
    switchTo(name);
  }
}

}  // namespace platform
