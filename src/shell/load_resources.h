#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace game {

// Reads every picture of some folders when its scene starts, so that the first look at a
// machine does not stall on file reads. The Resources cache keeps the pictures.
class LoadResources : public platform::Component {
 public:
  // Folders under the assets folder, loaded in this order.
  std::vector<std::string> resourcePath;

  struct Loaded {
    std::string path;
    size_t pictures = 0;
    friend bool operator==(const Loaded&, const Loaded&) = default;
  };
  // What the wake-up loaded, in the order it loaded it.
  const std::vector<Loaded>& loaded() const { return loaded_; }

 protected:
  void awake() override;

 private:
  std::vector<Loaded> loaded_;
};

}  // namespace game
