#pragma once

#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui/ui_image.h"

namespace scenes_test {

// Paths of the nodes whose image found no picture: a wrong asset path shows up here.
inline void collectMissingPictures(const platform::Node& n, std::vector<std::string>& out) {
  if (const auto* image = n.get<platform::ui::UiImage>(); image && !image->picture)
    out.push_back(n.path());
  for (size_t i = 0; i < n.childCount(); ++i) collectMissingPictures(*n.child(i), out);
}
inline std::vector<std::string> missingPictures(const platform::Scene& scene) {
  std::vector<std::string> out;
  collectMissingPictures(scene.root(), out);
  return out;
}

// The file stem of the picture on `n`, or "" when it has none.
inline std::string pictureStem(const platform::Node& n) {
  const auto* image = n.get<platform::ui::UiImage>();
  return image && image->picture ? image->picture->source.stem().string() : "";
}

}  // namespace scenes_test
