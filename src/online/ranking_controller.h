#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/user_rank.h"
#include "platform/scene/component.h"
#include "platform/media/resources.h"

namespace platform {
class HttpRequest;
class Node;
struct Image;
}  // namespace platform

namespace game {

class ItemRank;

// The leaderboard of one slot scene and the player's profile: it posts the profile to the
// game server ("update" on start and after every spin, "getrank" when the board is wanted),
// rebuilds the list of rows from each answer it can read, keeps the player's own row, lets
// the player pick a built-in avatar, and takes a picked picture through scaling, JPEG and the
// upload. With no server address (offline) it sends nothing and the board stays as it is.
class RankingController : public platform::Component {
 public:
  static RankingController* Instance;

  // The hidden row template; its parent is the list container.
  ItemRank* itemRank = nullptr;
  // The player's own row panel, hidden until an answer holds the player's row.
  ItemRank* userRank = nullptr;
  // The hidden avatar-choice button template; its parent is the avatar container.
  platform::Node* itemAvatar = nullptr;
  // The built-in avatar pictures, index 0 to n-1.
  std::vector<platform::PictureRef> avatar;
  // The rows of the last "getrank" answer that could be read.
  std::vector<UserRank> lstRank;

  ~RankingController() override;

  // Posts the player's profile as a request of `type`; for "getrank" the answer rebuilds the
  // board. An "update" asked for while another is still on its way is sent once that one
  // ends, carrying the profile as it is then, so updates never pile up.
  platform::Sequence PostData(std::string type);
  // Starts PostData(type) on this controller.
  void GetData(std::string type);

  // Picks built-in picture `index` (-1 draws one at random), stores it, shows it in the
  // player's row and asks for the board.
  void ChangeAvatar(int index);
  // Asks the picker for a picture.
  void SelectAvatar();
  // The picker's events: a picked file's path, and its picture for the preview.
  void OnImageSelect(const std::string& path);
  void OnImageLoad(const std::string& path, const platform::Image& picture);
  // Reads the picked file, scales it and uploads it.
  platform::Sequence LoadImage(std::string path);
  // Uploads `picture` as the player's avatar; an answer of exactly "Done" makes it the
  // stored avatar.
  platform::Sequence UploadPNG(platform::Image picture);
  // `source` scaled so that its shorter side is 128 pixels, the other keeping the aspect
  // (rounded down).
  static platform::Image Resize(const platform::Image& source);

  // Requests of this controller on their way (for the dump).
  int requestsInFlight() const { return inFlight_; }

 protected:
  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool online() const;
  std::shared_ptr<platform::HttpRequest> postProfile(const std::string& type);
  void applyBoard(const std::vector<UserRank>& rows, const std::string& device);
  void addAvatarButton(const platform::PictureRef& picture);

  bool updateInFlight_ = false;
  bool updateDue_ = false;
  int inFlight_ = 0;
  uint64_t selectedSub_ = 0;
  uint64_t loadedSub_ = 0;
};

}  // namespace game
