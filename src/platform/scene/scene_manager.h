#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/frame_time.h"
#include "platform/scene/scene.h"

namespace platform {

struct Services;
using SceneBuilder = std::function<void(Scene&)>;

// Scenes by name. A load asked for during a frame replaces the current scene at the end of
// that frame, so the frame that asked finishes in the old scene.
class SceneManager {
 public:
  SceneManager(const FrameTime& time, Services* services) : time_(time), services_(services) {}

  void registerScene(std::string name, SceneBuilder build);
  bool hasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;

  // False (and nothing changes) for a name that was never registered.
  bool load(std::string_view name);
  // Replaces the current scene at once; for start-up and tests.
  bool loadNow(std::string_view name);
  bool loadPending() const { return !pending_.empty(); }

  Scene* current() const { return current_.get(); }
  void setServices(Services* services) { services_ = services; }
  Services* services() const { return services_; }
  // Tears down the current scene and leaves none.
  void unload() {
    pending_.clear();
    current_.reset();
  }
  void step(float dt);

  // Called after a scene has been built and awoken.
  std::function<void(Scene&)> onLoaded;

 private:
  void switchTo(const std::string& name);

  const FrameTime& time_;
  Services* services_;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> current_;
  std::string pending_;
};

}  // namespace platform
