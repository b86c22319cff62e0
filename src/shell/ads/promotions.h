#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One of the house's own promotions: a machine of the game, shown by its lobby card.
struct Promotion {
  std::string scene;  // the machine's scene, opened by a click
  std::string card;   // its card art
  std::string title;  // its name from its data file
};

// The machines the house promotes, taken in turn so that each gets its share, never the one
// the player is at.
class PromotionDesk {
 public:
  // Reads every machine's title from its data file under `assetsDir` (once).
  void load(const std::filesystem::path& assetsDir);
  bool loaded() const { return loaded_; }
  const std::vector<Promotion>& all() const { return promotions_; }

  // The next promotion in turn that is not `currentScene`; null when there is none.
  const Promotion* next(std::string_view currentScene);

 private:
  std::vector<Promotion> promotions_;
  std::size_t turn_ = 0;
  bool loaded_ = false;
};

}  // namespace game
