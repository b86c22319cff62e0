/*
 * Turns avatar uploads and downloads into replies, keeping no state of its own. An upload passes
 * its checks in order, is encoded anew and then goes to the store, so a refused one never reaches
 * it. A download checks the game and the key before it asks the store for the bytes.
 */
#include "server/avatar_service.h"

#include "server/avatar_image.h"
#include "server/random_id.h"

namespace server {

Reply avatarUpload(const Form& form, Store& store, const ServerConfig& config) {
  const auto game = single(form, "game");
  if (!game || !servesGame(config, *game)) return textReply(400, "Unknown game");
  const auto device = single(form, "device");
  if (!device || !isDeviceId(*device)) return textReply(400, "Bad device");
  const auto file = single(form, "fileUpload");
  if (!file) return textReply(400, "Missing picture");
  // Tested before the picture is parsed, so an oversized upload costs no decoding.
  if (file->size() > config.uploadLimit) return textReply(413, "Picture too large");
  const auto* bytes = reinterpret_cast<const uint8_t*>(file->data());
  const auto jpeg = cleanAvatarJpeg({bytes, file->size()});
  if (!jpeg) return textReply(415, "Not a JPEG of 16 to 1024 pixels a side");
  store.saveAvatar(std::string(*device), *jpeg, config.clock());
  return textReply(200, "Done");
}

Reply avatarDownload(const std::string& game, const std::string& key, Store& store,
                     const ServerConfig& config) {
  // A malformed key gets the same answer as an unknown one, without a store lookup.
  if (!servesGame(config, game) || !isRandomId(key)) return textReply(404, "Not found");
  auto jpeg = store.avatar(key);
  if (!jpeg) return textReply(404, "Not found");
  Reply r = textReply(200, std::move(*jpeg));
  r.contentType = "image/jpeg";
  // A key names one upload for good: a new picture comes under a new key.
  r.headers.emplace_back("Cache-Control", "public, max-age=31536000, immutable");
  return r;
}

}  // namespace server
