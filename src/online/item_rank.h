#pragma once

#include <string>

#include "online/user_rank.h"
#include "platform/scene/component.h"

namespace platform {
class Node;
namespace ui {
class Label;
class TextInput;
class UiImage;
}  // namespace ui
}  // namespace platform

namespace game {

// One shown leaderboard row: a row of the list, or the player's own row panel, which also
// carries the leader's decoration and the name editor. It shows what the server sent exactly
// as sent (never as markup) and fetches the picture of a row whose avatar was uploaded.
class ItemRank : public platform::Component {
 public:
  platform::ui::Label* Name = nullptr;
  platform::ui::Label* EXP = nullptr;
  platform::ui::Label* Rank = nullptr;
  platform::ui::Label* Level = nullptr;
  platform::ui::Label* Credit = nullptr;
  platform::ui::UiImage* Avatar = nullptr;
  // Optional: shown only on the leader's row.
  platform::Node* frameFire = nullptr;
  // Optional: the name editor and the name being typed (the player's own row).
  platform::Node* updateObj = nullptr;
  platform::ui::TextInput* textUpdate = nullptr;

  // The texts' sizes while they fit their boxes; a long name or a big balance is set smaller.
  float nameFontSize = 24;
  float valueFontSize = 22;

  // Fills the row from `row`. An avatar that is a number i shows built-in picture i for
  // i >= 1 (one beyond the built-in set, and 0 or below, keep the row's picture); any other
  // avatar text is an uploaded picture's key and is downloaded.
  void UpdateData(const UserRank& row);
  // Downloads the uploaded picture `avatar` and shows it here; a failed download keeps the
  // picture. Nothing is fetched for "" or "-1", nor offline.
  platform::Sequence GetAvatar(std::string avatar);
  // Stores the typed name as the player's name, shows it, closes the editor and asks for the
  // board again.
  void SaveUpdate();

 private:
  void show(platform::ui::Label* label, const std::string& text, float fontSize);
};

}  // namespace game
