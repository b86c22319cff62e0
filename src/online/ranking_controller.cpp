// The leaderboard requests, the board rebuilt from each readable answer, the built-in avatar
// choice and the picked picture's way to the server.
#include "online/ranking_controller.h"

#include <charconv>
#include <iostream>
#include <string_view>
#include <utility>

#include "online/avatar_medallion.h"
#include "online/item_rank.h"
#include "online/json_helper.h"
#include "platform/net/http.h"
#include "platform/media/image.h"
#include "platform/device/image_picker.h"
#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

constexpr double kPollSeconds = 0.1;
constexpr int kAvatarSide = 128;
constexpr int kJpegQuality = 75;

// A row's rank as a number for the list test; text that is no whole number counts as 0.
int64_t rankNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

std::string gameIdOfScene() {
  return SlotMachine::Instance ? SlotMachine::Instance->gameID : std::string();
}

void logImageLocation(const std::string& path) { std::cerr << "Image Location : " << path << '\n'; }

}  // namespace

RankingController* RankingController::Instance = nullptr;

RankingController::~RankingController() {
  if (Instance == this) Instance = nullptr;
}

void RankingController::awake() {
  Instance = this;
  if (itemRank) itemRank->node().setActive(false);
  if (userRank) userRank->node().setActive(false);
  if (itemAvatar) {
    itemAvatar->setActive(false);
    for (const platform::PictureRef& picture : avatar) addAvatarButton(picture);
  }
  if (services().settings.getString("playerAvatar", "-1") == "-1") ChangeAvatar(-1);
}

void RankingController::addAvatarButton(const platform::PictureRef& picture) {
  platform::Node* container = itemAvatar->parent();
  if (!container) return;
  platform::Node& copy = itemAvatar->cloneUnder(*container);
  if (auto* image = copy.get<platform::ui::UiImage>()) image->setPicture(picture);
  if (auto* button = copy.get<platform::ui::Button>()) {
    button->onClick.clear();
    // The template sits first, so the copy at position p chooses picture p - 1; the
    // position is read at the click, as the buttons may be rearranged.
    platform::Node* node = &copy;
    button->onClick.add([this, node] { ChangeAvatar(static_cast<int>(node->siblingIndex()) - 1); });
  }
  copy.setName("AvatarButton" + std::to_string(copy.siblingIndex() - 1));
  copy.setActive(true);
}

void RankingController::start() { GetData("update"); }

void RankingController::onEnable() {
  platform::ImagePicker& picker = services().picker;
  selectedSub_ = picker.imageSelected.add([this](const std::string& path) { OnImageSelect(path); });
  loadedSub_ = picker.imageLoaded.add(
      [this](const std::string& path, const platform::Image& image) { OnImageLoad(path, image); });
}

void RankingController::onDisable() {
  platform::ImagePicker& picker = services().picker;
  picker.imageSelected.remove(selectedSub_);
  picker.imageLoaded.remove(loadedSub_);
  selectedSub_ = loadedSub_ = 0;
}

void RankingController::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool RankingController::online() const { return !services().serverBase.empty(); }

std::shared_ptr<platform::HttpRequest> RankingController::postProfile(const std::string& type) {
  const platform::SettingsStore& settings = services().settings;
  // The whole profile every time, read now: the server keeps whatever the last one said.
  return services().http.postForm(services().serverBase + "Control.php",
                                  {{"type", type},
                                   {"game", gameIdOfScene()},
                                   {"name", settings.getString("playerName", "PLAYER")},
                                   {"device", services().deviceId},
                                   {"exp", settings.getString("playerEXP", "0")},
                                   {"level", std::to_string(settings.getInt("playerLevel", 1))},
                                   {"credit", settings.getString("mm", "0")},
                                   {"avatar", settings.getString("playerAvatar", "-1")}});
}

platform::Sequence RankingController::PostData(std::string type) {
  // Offline nothing goes out, and the board stays as it is.
  if (!online()) co_return;
  const bool isUpdate = type == "update";
  if (isUpdate && updateInFlight_) {
    // Each update carries the whole profile, so one sent after the one on its way covers
    // every update asked for meanwhile.
    updateDue_ = true;
    co_return;
  }
  // Undone however the sequence ends, also when the scene stops it mid-wait.
  struct InFlight {
    RankingController& owner;
    bool update;
    InFlight(RankingController& o, bool u) : owner(o), update(u) {
      ++owner.inFlight_;
      if (update) owner.updateInFlight_ = true;
    }
    ~InFlight() {
      --owner.inFlight_;
      if (update) owner.updateInFlight_ = owner.updateDue_ = false;
    }
  } inFlight(*this, isUpdate);

  const std::string device = services().deviceId;
  std::shared_ptr<platform::HttpRequest> request;
  do {
    updateDue_ = false;
    request = postProfile(type);
    co_await platform::until([sent = request.get()] { return sent->done(); }, kPollSeconds);
  } while (isUpdate && updateDue_);

  if (type != "getrank") co_return;
  std::optional<std::vector<UserRank>> rows = JsonHelper::FromJson<UserRank>(request->body());
  if (!rows) co_return;
  lstRank = std::move(*rows);
  applyBoard(lstRank, device);
}

void RankingController::applyBoard(const std::vector<UserRank>& rows, const std::string& device) {
  // An empty answer keeps the rows already shown.
  if (rows.empty() || !itemRank) return;
  platform::Node& templ = itemRank->node();
  platform::Node* container = templ.parent();
  if (!container) return;
  for (size_t i = 0; i < container->childCount(); ++i) {
    platform::Node* child = container->child(i);
    if (child == &templ) continue;
    // Out of the list at once, gone at the end of the frame.
    child->setActive(false);
    child->destroy();
  }
  size_t listed = 0;
  for (const UserRank& row : rows) {
    if (rankNumber(row.Rank) <= static_cast<int64_t>(rows.size())) {
      platform::Node& copy = templ.cloneUnder(*container);
      copy.setName("RankRow" + std::to_string(++listed));
      copy.setActive(true);
      if (auto* item = copy.get<ItemRank>()) item->UpdateData(row);
    }
    if (userRank && row.User == device) {
      userRank->node().setActive(true);
      userRank->UpdateData(row);
    }
  }
}

void RankingController::GetData(std::string type) { startSequence(PostData(std::move(type))); }

void RankingController::ChangeAvatar(int index) {
  if (index == -1) {
    if (avatar.empty()) return;  // nothing to draw from
    index = services().cosmeticRandom.range(0, static_cast<int>(avatar.size()));
  }
  auto& settings = services().settings;
  settings.setString("playerAvatar", std::to_string(index));
  // A failed save is retried with the next change and reported by the store.
  (void)settings.save();
  if (userRank && userRank->Avatar && index >= 0 && static_cast<size_t>(index) < avatar.size() &&
      avatar[static_cast<size_t>(index)])
    userRank->Avatar->setPicture(avatar[static_cast<size_t>(index)]);
  GetData("getrank");
}

void RankingController::SelectAvatar() { services().picker.browse(); }

void RankingController::OnImageSelect(const std::string& path) {
  logImageLocation(path);
  startSequence(LoadImage(path));
}

void RankingController::OnImageLoad(const std::string& path, const platform::Image& picture) {
  logImageLocation(path);
  // A preview only: the stored avatar changes when the server has the upload.
  if (userRank && userRank->Avatar)
    if (auto shown = platform::pictureFromImage(avatarMedallion(picture), "avatar_preview")) userRank->Avatar->setPicture(shown);
}

platform::Sequence RankingController::LoadImage(std::string path) {
  // Offline there is nowhere to upload to.
  if (!online()) co_return;
  auto request = services().http.get("file://" + path);
  co_await platform::until([sent = request.get()] { return sent->done(); }, kPollSeconds);
  if (!request->picture()) co_return;
  startSequence(UploadPNG(Resize(*request->picture())));
}

platform::Image RankingController::Resize(const platform::Image& source) {
  if (source.empty()) return {};
  int width = kAvatarSide;
  int height = kAvatarSide;
  if (source.width > source.height)
    width = static_cast<int>(static_cast<int64_t>(source.width) * kAvatarSide / source.height);
  else
    height = static_cast<int>(static_cast<int64_t>(source.height) * kAvatarSide / source.width);
  return platform::scaleBilinear(source, width, height);
}

platform::Sequence RankingController::UploadPNG(platform::Image picture) {
  if (!online()) co_return;
  const std::string device = services().deviceId;
  platform::HttpFilePart file{"fileUpload", device + ".jpg", "application/octet-stream",
                              platform::encodeJpeg(picture, kJpegQuality)};
  if (file.data.empty()) co_return;
  auto request = services().http.postMultipart(services().serverBase + "uploadPNG.php",
                                               {{"game", gameIdOfScene()}, {"device", device}},
                                               std::move(file));
  co_await platform::until([sent = request.get()] { return sent->done(); }, kPollSeconds);
  // Only the server's exact word makes the upload the player's avatar.
  if (request->body() != "Done") co_return;
  auto& settings = services().settings;
  settings.setString("playerAvatar", device);
  (void)settings.save();
  GetData("getrank");
}

}  // namespace game
