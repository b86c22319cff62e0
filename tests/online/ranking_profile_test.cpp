/*
 * Checks the player's own side of the ranking: choosing a built-in avatar, renaming, and turning a
 * picked picture into an uploaded one. The stored playerAvatar holds either a picture index or the
 * device id, and rows turn such a value into a built-in picture, a download or the template's
 * picture. A pick is loaded through a file address, scaled, posted as a JPEG, and adopted when the
 * server answers "Done", after which the board is asked for again. The tests fake each of those
 * addresses in the transport before triggering the step that needs it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "online/item_rank.h"
#include "online/ranking_controller.h"
#include "platform/net/http.h"
#include "platform/media/image.h"
#include "platform/device/image_picker.h"
#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_image.h"
#include "ranking_fixture.h"

namespace {

using game::RankingController;
using game::UserRank;
using testing_support::kControlUrl;
using testing_support::kUploadUrl;
using testing_support::player;

// Turns encoded pictures into a response body. Building from the iterator range keeps zero bytes,
// at which a C string would end.
std::string bytesOf(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

// Red grows to the right and green downwards. Dividing by the full width keeps values under 255:
// at width 128 the last column gets 127 * 255 / 128 = 253.
platform::Image gradient(int w, int h) {
  platform::Image img = platform::makeImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h), 90, 255});
  return img;
}

// Adds the addresses and one-row boards that the avatar tests share.
class RankingProfile : public testing_support::RankingFixture {
 public:
  std::string avatarUrl(const std::string& key) {
    // The key goes in as it stands, so a key with special characters must be passed already
    // percent-encoded.
    return std::string(kTestServerBase) + "avatars/" + m->gameID + "/" + key + ".jpg";
  }
  // The first row of a board of one row whose avatar is `avatar`.
  game::ItemRank& rowWithAvatar(const std::string& avatar) {
    // Each call replaces the board, so use a returned row before asking for the next one.
    answerBoard({player(1, avatar)});
    getrank();
    auto rows = listed();
    // Throws because a fatal gtest assertion needs a function returning void.
    if (rows.size() != 1) throw std::runtime_error("one row expected");
    return *rows[0];
  }
  platform::PictureRef templatePicture() { return services().resources.load("art/avatars/none"); }
};

TEST_F(RankingProfile, ANewPlayerGetsABuiltInAvatarAndTheBoard) {
  const std::string stored = settings->getString("playerAvatar", "-1");
  // One character means one digit, which makes the arithmetic on stored[0] below valid. The
  // fallback "-1" has two characters, so a missing key fails here.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_GE(stored[0], '0');
  EXPECT_LT(stored[0] - '0', static_cast<int>(rc->avatar.size()));
  EXPECT_EQ(rc->userRank->Avatar->picture, rc->avatar[static_cast<size_t>(stored[0] - '0')]);
  // Also checks order: the avatar must be stored before the getrank goes out, or the form would
  // carry something else.
  bool getrank = false;
  for (auto& r : startup)
    if (r.url == kControlUrl && field(r, "type") == "getrank") getrank = field(r, "avatar") == stored;
  EXPECT_TRUE(getrank);

  // A returning player keeps their choice and is not asked for the board at the start.
  settings->setString("playerAvatar", "test-device");
  // Starts the scene again with an uploaded avatar already stored. Setup emptied the log, so the
  // loop below sees requests of this second start.
  open("Game");
  settle();
  EXPECT_EQ(settings->getString("playerAvatar"), "test-device");
  for (auto& r : services().http.takeSentLog()) {
    if (r.url == kControlUrl) {
      EXPECT_EQ(field(r, "type"), "update");
    }
  }
}

TEST_F(RankingProfile, EachAvatarButtonChoosesItsPicture) {
  ASSERT_EQ(rc->avatar.size(), 8u);
  for (size_t i = 0; i < rc->avatar.size(); ++i) {
    platform::Node& b = node("AvatarButton" + std::to_string(i));
    EXPECT_TRUE(b.activeSelf());
    // Button numbers and picture indices start at 0, but the buttons' places among their siblings
    // start at 1.
    EXPECT_EQ(b.siblingIndex(), i + 1);
    EXPECT_EQ(b.get<platform::ui::UiImage>()->picture, rc->avatar[i]);
  }
  EXPECT_FALSE(rc->itemAvatar->activeSelf());
  click("AvatarButton2");  // the third
  EXPECT_EQ(settings->getString("playerAvatar"), "2");
  EXPECT_EQ(rc->userRank->Avatar->picture, rc->avatar[2]);
  // Choosing a picture sends exactly one request, a getrank and not an update.
  EXPECT_EQ(sentTypes(), std::vector<std::string>{"getrank"});
}

TEST_F(RankingProfile, ARowShowsBuiltInPicturesFromOneAndKeepsItsOwnOtherwise) {
  struct Case {
    const char* avatar;
    int builtIn;  // -1: the template's picture
  } cases[] = {{"0", -1}, {"1", 1}, {"3", 3}, {"7", 7}, {"8", -1}, {"-1", -1}, {"", -1}, {"-5", -1}};
  // With eight pictures, indices 1 to 7 are taken from the list. "0", "8", negative numbers and an
  // empty text leave the template's picture in place, and none of them is mistaken for a key to
  // download.
  for (const Case& c : cases) {
    game::ItemRank& row = rowWithAvatar(c.avatar);
    EXPECT_EQ(row.Avatar->picture, c.builtIn < 0 ? templatePicture() : rc->avatar[static_cast<size_t>(c.builtIn)])
        << '"' << c.avatar << '"';
    // Only an uploaded picture's key is downloaded.
    for (auto& r : transport->received()) EXPECT_EQ(r.url.find("/avatars/"), std::string::npos) << c.avatar;
  }
}

TEST_F(RankingProfile, AnUploadedAvatarIsDownloadedForItsRow) {
  const platform::Image face = gradient(128, 128);
  // The picture must be in place before the board names its key, because the row starts its
  // download while getrank() is still settling.
  transport->setResponse(avatarUrl("dev-42"), {200, bytesOf(platform::encodeJpeg(face, 90)), ""});
  game::ItemRank& row = rowWithAvatar("dev-42");
  settle();
  ASSERT_TRUE(row.Avatar->picture);
  // Decoded pixels and the width of 128 show that the picture came from the download; colours are
  // not compared, as JPEG is lossy.
  ASSERT_TRUE(row.Avatar->picture->pixels);
  EXPECT_EQ(row.Avatar->picture->width, 128);

  // A key is one path segment; a failed download keeps the row's picture.
  game::ItemRank& other = rowWithAvatar("a b/c");
  settle();
  bool asked = false;
  // The space becomes %20 and the slash %2F, so the slash cannot split the key into two path
  // segments.
  for (auto& r : transport->received()) asked = asked || r.url == avatarUrl("a%20b%2Fc");
  EXPECT_TRUE(asked);
  EXPECT_EQ(other.Avatar->picture, templatePicture());
}

TEST_F(RankingProfile, SavingANameStoresItAsTypedAndAsksForTheBoard) {
  // The row belongs to this device, which makes the player's panel active before its edit button
  // is used.
  answerBoard({{"test-device", "PLAYER", "0", 1, "1", "0", "2"}});
  getrank();
  ASSERT_TRUE(rc->userRank->node().activeSelf());
  platform::Node& editor = node("NameEditPanel");
  EXPECT_FALSE(editor.activeSelf());
  click("EditNameButton");
  EXPECT_TRUE(editor.activeSelf());
  auto& input = *node("NameInput").get<platform::ui::TextInput>();
  EXPECT_EQ(input.text(), "PLAYER");
  input.setText("A name far longer than sixteen");
  // The input keeps the first 16 characters, spaces included.
  EXPECT_EQ(input.text(), "A name far longe");
  input.setText("");
  // Drops earlier requests so that the count below covers the save alone.
  sent(kControlUrl);
  click("NameSaveButton");
  // An empty name is a valid choice. hasKey and the fallback "x" tell a stored empty text from a
  // missing one.
  EXPECT_TRUE(settings->hasKey("playerName"));
  EXPECT_EQ(settings->getString("playerName", "x"), "");
  // Checked before any settling, so the panel takes the new name without waiting for the server.
  EXPECT_EQ(rc->userRank->Name->text(), "");
  EXPECT_FALSE(editor.activeSelf());
  auto forms = sent(kControlUrl);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(field(forms[0], "type"), "getrank");
  EXPECT_EQ(field(forms[0], "name"), "");
}

// Needs no scene, since Resize is static. The longer side is scaled in proportion and rounded
// down: 4000 * 128 / 3000 = 170.67 gives 170. Small pictures are enlarged, so 100x50 becomes
// 256x128.
TEST(RankingResize, TheShorterSideBecomes128) {
  struct Case {
    int w, h, outW, outH;
  } cases[] = {{4000, 3000, 170, 128}, {3000, 4000, 128, 170}, {1080, 1080, 128, 128},
               {100, 50, 256, 128}, {129, 1000, 128, 992}};
  for (const Case& c : cases) {
    const platform::Image out = RankingController::Resize(platform::makeImage(c.w, c.h, {10, 20, 30, 255}));
    EXPECT_EQ(out.width, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(out.height, c.outH) << c.w << "x" << c.h;
    // A picture of one colour must keep it exactly, whatever way pixels are sampled.
    EXPECT_EQ(out.pixelAt(out.width / 2, out.height / 2), (platform::Pixel{10, 20, 30, 255}));
  }
  // An empty picture has no shorter side to scale by and comes back empty.
  EXPECT_TRUE(RankingController::Resize({}).empty());
}

TEST_F(RankingProfile, APickedPictureIsScaledAndUploadedAsJpeg) {
  const std::string path = pickerDir.path().string() + "/photo.png";
  // A file load is faked with status 0 and a body, so the controller must judge it by something
  // other than a 200.
  transport->setResponse("file://" + path, {0, bytesOf(platform::encodePng(gradient(300, 200))), ""});
  transport->setResponse(kUploadUrl, {200, "Done", ""});
  rc->OnImageSelect(path);
  settle();
  auto uploads = sent(kUploadUrl);
  ASSERT_EQ(uploads.size(), 1u);
  const auto& up = uploads[0];
  EXPECT_EQ(up.kind, platform::HttpRequestSpec::Kind::PostMultipart);
  EXPECT_EQ(up.fields, (platform::HttpFields{{"game", m->gameID}, {"device", "test-device"}}));
  ASSERT_TRUE(up.file);
  EXPECT_EQ(up.file->field, "fileUpload");
  // The file is named after the device id, the same value that becomes the stored avatar below and
  // the key other rows download.
  EXPECT_EQ(up.file->fileName, "test-device.jpg");
  EXPECT_EQ(up.file->mimeType, "application/octet-stream");
  const auto size = platform::readImageHeaderSize(up.file->data);
  ASSERT_TRUE(size);
  // 300x200 scales by its height: 300 * 128 / 200 = 192.
  EXPECT_EQ(size->width, 192);
  EXPECT_EQ(size->height, 128);
  EXPECT_EQ(up.file->data.front(), 0xFF);  // a JPEG's start of image
  EXPECT_EQ(settings->getString("playerAvatar"), "test-device");
}

TEST_F(RankingProfile, OnlyAnExactDoneMakesTheUploadTheAvatar) {
  const std::string path = pickerDir.path().string() + "/photo.png";
  transport->setResponse("file://" + path, {0, bytesOf(platform::encodePng(gradient(64, 64))), ""});
  // The comparison is exact: a different case, a leading space or a trailing line break all count
  // as refusal.
  struct Case {
    platform::HttpResult answer;
    bool taken;
  } cases[] = {{{200, "Done", ""}, true},      {{200, "done", ""}, false}, {{200, "Done\n", ""}, false},
               {{200, " Done", ""}, false},    {{200, "", ""}, false},     {{0, "", "no network"}, false},
               {{500, "Done", ""}, true}};  // the answer's words count, not its status
  for (const Case& c : cases) {
    // Resets the avatar each round; otherwise an earlier accepted upload would make a refused one
    // look taken.
    settings->setString("playerAvatar", "4");
    transport->setResponse(kUploadUrl, c.answer);
    sent(kControlUrl);
    rc->OnImageSelect(path);
    settle();
    EXPECT_EQ(settings->getString("playerAvatar"), c.taken ? "test-device" : "4") << '"' << c.answer.body << '"';
    // The board is asked for again only once the server has the picture.
    EXPECT_EQ(sentTypes(), c.taken ? std::vector<std::string>{"getrank"} : std::vector<std::string>{})
        << '"' << c.answer.body << '"';
  }
}

TEST_F(RankingProfile, ThePickPanelStandsInForTheGallery) {
  platform::ImagePicker& picker = services().picker;
  platform::Node& pick = node("AvatarPickPanel");
  EXPECT_FALSE(pick.activeSelf());
  click("UploadAvatarButton");
  EXPECT_TRUE(picker.browsing());
  ASSERT_TRUE(pick.activeSelf());

  // A file that is not there keeps the panel open and says why.
  auto& path = *node("AvatarPathInput").get<platform::ui::TextInput>();
  path.setText((pickerDir.path() / "missing.png").string());
  click("AvatarPickOkButton");
  EXPECT_TRUE(pick.activeSelf());
  EXPECT_NE(node("AvatarPickError").get<platform::ui::Label>()->text(), "");
  click("AvatarPickCancelButton");
  EXPECT_FALSE(pick.activeSelf());
  EXPECT_FALSE(picker.browsing());
  // The failed choice must not have led to any load of the picked file.
  EXPECT_TRUE(sent(std::string("file://") + picker.pickedFile().string()).empty());

  // A real picture closes it, shows at once in the player's row and goes to the server.
  const std::string square = bytesOf(platform::encodePng(gradient(160, 160)));
  const std::string file = pickerDir.path().string() + "/mine.png";
  std::ofstream(file, std::ios::binary) << square;
  // Registered under the picker's pickedFile(), not the typed path, because that is the address
  // loaded after a choice.
  transport->setResponse("file://" + picker.pickedFile().string(), {0, square, ""});
  transport->setResponse(kUploadUrl, {200, "Done", ""});
  click("UploadAvatarButton");
  path.setText(file);
  click("AvatarPickOkButton");
  EXPECT_FALSE(pick.activeSelf());
  ASSERT_TRUE(rc->userRank->Avatar->picture);
  EXPECT_TRUE(rc->userRank->Avatar->picture->pixels);
  // Still 160 wide and checked before settle(): the panel shows the picture as picked, ahead of
  // the scaling to 128 and the server's answer.
  EXPECT_EQ(rc->userRank->Avatar->picture->width, 160);
  settle();
  EXPECT_EQ(sent(kUploadUrl).size(), 1u);
  EXPECT_EQ(settings->getString("playerAvatar"), "test-device");
}

TEST_F(RankingProfile, ADisabledControllerHearsNoPicker) {
  const std::string square = bytesOf(platform::encodePng(gradient(32, 32)));
  const std::string file = pickerDir.path().string() + "/mine.png";
  std::ofstream(file, std::ios::binary) << square;
  transport->setResponse(kUploadUrl, {200, "Done", ""});
  rc->setEnabled(false);
  // The picker accepts the file whether or not the controller is listening, so the missing upload
  // below comes from the disabled controller.
  ASSERT_TRUE(services().picker.choose(file));
  settle();
  EXPECT_TRUE(sent(kUploadUrl).empty());
  EXPECT_NE(settings->getString("playerAvatar"), "test-device");
  rc->setEnabled(true);
  transport->setResponse("file://" + services().picker.pickedFile().string(), {0, square, ""});
  ASSERT_TRUE(services().picker.choose(file));
  settle();
  // Exactly one upload: the choice made while disabled is not caught up on after enabling.
  EXPECT_EQ(sent(kUploadUrl).size(), 1u);
}

}  // namespace
