/*
 * Handles a player's ranking request from form fields to reply. All fields are checked before the
 * profile is saved, and a "getrank" request then reads the board back and sends it as JSON.
 */
#include "server/ranking_service.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "platform/ui/number_text.h"
#include "server/player_name.h"

namespace server {
namespace {

// Built-in pictures are numbered from 0; the game has a handful, this leaves room.
constexpr int64_t kLastBuiltInAvatar = 9999;

// The picture field: a built-in index, -1 for none, or the device's own id once it
// uploaded a picture. Anything else shows no picture rather than
// refusing the whole profile over it.
int32_t avatarChoice(std::string_view text, std::string_view device) {
  // The index is tried first, so only a text that is not a number from -1 to 9999 is compared with
  // the device id.
  if (auto index = parseWhole(text, -1, kLastBuiltInAvatar)) return static_cast<int32_t>(*index);
  if (text == device) return kUploadedAvatar;
  return kNoAvatar;
}

std::string avatarText(const BoardRow& row) {
  // The choice and the picture are stored apart, so a row may ask for an uploaded picture that has
  // no key. It goes out as "-1", the same text a request uses for no picture.
  if (row.avatar == kUploadedAvatar) return row.avatarKey.empty() ? "-1" : row.avatarKey;
  return std::to_string(row.avatar);
}

}  // namespace

std::string boardJson(const std::vector<BoardRow>& rows, const std::string& device) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const BoardRow& row : rows) {
    nlohmann::ordered_json item;
    item["User"] = row.device == device ? row.device : row.publicId;
    item["Name"] = row.name;
    item["EXP"] = platform::formatGrouped(static_cast<double>(row.exp));
    item["Level"] = row.level;
    item["Rank"] = std::to_string(row.rank);
    item["Credit"] = platform::formatGrouped(row.credit);
    item["Avatar"] = avatarText(row);
    items.push_back(std::move(item));
  }
  nlohmann::ordered_json answer;
  answer["Items"] = std::move(items);
  // Without the replace handler, dump throws on text that is not valid UTF-8; with it, the bad
  // bytes become replacement characters. Indent -1 keeps the answer on one line.
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Reply rankingRequest(const Form& form, Store& store, const ServerConfig& config) {
  const auto type = single(form, "type");
  // An absent type compares unequal here, and the next line tests it before reading its value.
  const bool getrank = type == "getrank";
  if (!type || (!getrank && *type != "update")) return textReply(400, "Unknown type");

  const auto game = single(form, "game");
  if (!game || !servesGame(config, *game)) return textReply(400, "Unknown game");
  const auto device = single(form, "device");
  if (!device || !isDeviceId(*device)) return textReply(400, "Bad device");
  const auto name = single(form, "name");
  const auto exp = single(form, "exp");
  const auto level = single(form, "level");
  const auto credit = single(form, "credit");
  const auto avatar = single(form, "avatar");
  if (!name || !exp || !level || !credit || !avatar) return textReply(400, "Missing field");

  Profile p;
  p.game = *game;
  p.device = *device;
  p.name = cleanPlayerName(*name);
  const auto expValue = parseWhole(*exp, 0, std::numeric_limits<int64_t>::max());
  // The upper bound is what makes the cast to int32_t below lossless. Experience may be 0, but a
  // level starts at 1.
  const auto levelValue = parseWhole(*level, 1, std::numeric_limits<int32_t>::max());
  const auto creditValue = parseFinite(*credit);
  if (!expValue || !levelValue || !creditValue || *creditValue < 0)
    return textReply(400, "Number out of range");
  p.exp = *expValue;
  p.level = static_cast<int32_t>(*levelValue);
  p.credit = *creditValue;
  p.avatar = avatarChoice(*avatar, p.device);

  // Saved before the board is read, so the answer already ranks the player by the values just
  // sent.
  store.saveProfile(p, config.clock());
  if (!getrank) return textReply(200, "OK");
  Reply r = textReply(200, boardJson(store.board(p.game, p.device, config.boardSize), p.device));
  r.contentType = "application/json";
  return r;
}

}  // namespace server
