// A shown leaderboard row: its texts, its avatar (built-in or downloaded) and, on the
// player's own row, the name editor's save.
#include "online/item_rank.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string_view>

#include "online/avatar_medallion.h"
#include "online/ranking_controller.h"
#include "platform/net/http.h"
#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_image.h"
#include "shell/text_fit.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

// A whole decimal number with an optional sign and nothing around it; nullopt otherwise.
std::optional<int32_t> decimalIndex(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void ItemRank::show(platform::ui::Label* label, const std::string& text, float fontSize) {
  // Names and numbers come from the network or the player: never read as markup.
  if (label) setFittedText(*label, text, fontSize, services().text);
}

void ItemRank::UpdateData(const UserRank& row) {
  show(Name, row.Name, nameFontSize);
  show(Level, std::to_string(row.Level), valueFontSize);
  show(EXP, row.EXP, valueFontSize);
  show(Credit, row.Credit, valueFontSize);
  show(Rank, row.Rank, valueFontSize);

  if (const std::optional<int32_t> index = decimalIndex(row.Avatar)) {
    // 0 and below keep the row's picture, as an index past the built-in set does.
    RankingController* ranking = RankingController::Instance;
    if (*index >= 1 && Avatar && ranking && static_cast<size_t>(*index) < ranking->avatar.size() &&
        ranking->avatar[static_cast<size_t>(*index)])
      Avatar->setPicture(ranking->avatar[static_cast<size_t>(*index)]);
  } else {
    startSequence(GetAvatar(row.Avatar));
  }

  if (frameFire) frameFire->setActive(row.Rank == "1");
  if (textUpdate) textUpdate->setText(row.Name);
  if (updateObj) updateObj->setActive(false);
}

platform::Sequence ItemRank::GetAvatar(std::string avatar) {
  if (avatar.empty() || avatar == "-1") co_return;
  const std::string& base = services().serverBase;
  SlotMachine* machine = SlotMachine::Instance;
  if (base.empty() || !machine) co_return;
  auto request = services().http.get(base + "avatars/" + machine->gameID + "/" +
                                     platform::urlEncode(avatar) + ".jpg");
  co_await platform::until([sent = request.get()] { return sent->done(); }, 0.1);
  if (!request->ok() || !request->picture() || !Avatar) co_return;
  if (auto picture = platform::pictureFromImage(avatarMedallion(*request->picture()), "avatar_" + avatar))
    Avatar->setPicture(picture);
}

void ItemRank::SaveUpdate() {
  const std::string name = textUpdate ? textUpdate->text() : std::string();
  show(Name, name, nameFontSize);
  auto& settings = services().settings;
  // Stored as typed; the server keeps names clean and short on its side.
  settings.setString("playerName", name);
  // A failed save is retried with the next change and reported by the store.
  (void)settings.save();
  if (updateObj) updateObj->setActive(false);
  if (RankingController::Instance) RankingController::Instance->GetData("getrank");
}

}  // namespace game
