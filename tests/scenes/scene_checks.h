#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_image.h"
#include "slot/machine_list.h"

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

// The scenes of the shipped machines, by name, from their data files.
inline std::vector<std::string> machineScenes() {
  std::vector<std::string> out;
  for (const game::MachineData& m : game::loadMachineList(SLOTS_SOURCE_DIR "/assets")) out.push_back(m.scene);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace scenes_test
