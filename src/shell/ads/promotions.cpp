/*
 * Copies the machine list into promotions once, then hands them out round robin through a running
 * turn counter.
 */
#include "shell/ads/promotions.h"

#include "slot/machine_list.h"

namespace game {

void PromotionDesk::load(const std::filesystem::path& assetsDir) {
  if (loaded_) return;
  loaded_ = true;
  for (const MachineData& m : loadMachineList(assetsDir)) promotions_.push_back({m.scene, m.lobby.card, m.title});
}

const Promotion* PromotionDesk::next(std::string_view currentScene) {
  // At most one full round, so a list holding only the current scene ends in null.
  for (std::size_t tries = 0; tries < promotions_.size(); ++tries) {
    const Promotion& p = promotions_[turn_++ % promotions_.size()];
    if (p.scene != currentScene) return &p;
  }
  return nullptr;
}

}  // namespace game
