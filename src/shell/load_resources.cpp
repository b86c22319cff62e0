/*
 * Loads each listed folder at wake-up and records how many pictures came back.
 */
#include "shell/load_resources.h"

#include "platform/media/resources.h"
#include "platform/services.h"

namespace game {

void LoadResources::awake() {
  for (const std::string& path : resourcePath)
    loaded_.push_back({path, services().resources.loadAll(path).size()});
}

}  // namespace game
