#include "shell/ads/promotions.h"

#include "scenes/machines.h"
#include "slot/machine_data.h"

namespace game {

void PromotionDesk::load(const std::filesystem::path& assetsDir) {
  if (loaded_) return;
  loaded_ = true;
  for (const MachineInfo& m : kMachines) {
    const std::string scene(m.scene);
    const MachineData data = loadMachineData(assetsDir / "machines" / (scene + ".json"), assetsDir);
    promotions_.push_back({scene, std::string(m.card), data.title});
  }
}

const Promotion* PromotionDesk::next(std::string_view currentScene) {
  for (std::size_t tries = 0; tries < promotions_.size(); ++tries) {
    const Promotion& p = promotions_[turn_++ % promotions_.size()];
    if (p.scene != currentScene) return &p;
  }
  return nullptr;
}

}  // namespace game
