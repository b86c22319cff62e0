/*
 * Uploads avatars over HTTP and follows them through the ranking rows to the download route. An
 * accepted picture gets a random key, the player's row carries that key, and the key forms the
 * download path for each shipped machine. The tests therefore upload first, read the key with
 * ownKey and then fetch with it. Refused uploads are judged by comparing store snapshots, and the
 * suite runs once on each kind of store.
 */
#include "server/avatar_service.h"

#include <gtest/gtest.h>

#include "platform/media/image.h"
#include "picture_bytes.h"
#include "server/random_id.h"
#include "server_fixture.h"

namespace server::testing {
namespace {

using Avatars = ServerTest;

// The key the player's own row shows after an upload.
std::string ownKey(ServerFixture& f, const std::string& device, const std::string& game = "FruitFiesta") {
  // The key is read from the board as a game client would get it, not taken from the store.
  RankForm form;
  form.game = game;
  form.device = device;
  form.avatar = device;  // what the game stores once an upload was acknowledged
  const auto rows = f.board(form);
  // The first row is taken as the player's own. An empty board gives an empty key, so the caller's
  // own checks fail instead of the row access.
  return rows.empty() ? "" : rows[0]["Avatar"].get<std::string>();
}

TEST_P(Avatars, AnAcceptedJpegIsServedUnderItsKeyOnEveryMachine) {
  const std::string device = deviceOf(1);
  // The text goes into the picture's metadata block, where the search of the served bytes below
  // would find it if the upload were passed on unchanged.
  const std::string sent = withCameraData(jpegBytes(170, 128), "GPS 48.8584 N 2.2945 E");
  auto res = fixture.upload("FruitFiesta", device, sent, device + ".jpg");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "Done");

  const std::string key = ownKey(fixture, device);
  EXPECT_TRUE(isRandomId(key)) << key;
  // The key is visible to other players, so it must not reveal the device id that uploads are made
  // under.
  EXPECT_NE(key, device);
  // The upload named one machine only, yet the same key must work in the path of each shipped one.
  for (const auto& game : shippedGames()) {
    auto got = fixture.client().Get("/avatars/" + game + "/" + key + ".jpg");
    ASSERT_TRUE(got);
    ASSERT_EQ(got->status, 200) << game;
    EXPECT_EQ(got->get_header_value("Content-Type"), "image/jpeg");
    const auto* bytes = reinterpret_cast<const uint8_t*>(got->body.data());
    // Decoding the body proves that a whole picture is served. The status and the content type
    // alone would also fit a damaged one.
    const auto picture = platform::decodeImage({bytes, got->body.size()});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 170);
    EXPECT_EQ(picture->height, 128);
    // Encoded again by the server: the camera block is gone.
    EXPECT_EQ(got->body.find("GPS"), std::string::npos);
    EXPECT_EQ(got->body.find("Exif"), std::string::npos);
  }
}

TEST_P(Avatars, EachUploadGetsANewKeyAndTheOldOneIsGone) {
  const std::string device = deviceOf(2);
  ASSERT_EQ(fixture.upload("FruitFiesta", device, jpegBytes(128, 128))->body, "Done");
  const std::string first = ownKey(fixture, device);
  // The second upload names another machine. It must still replace the first picture, because
  // there is one picture for each device, not one for each device and machine.
  ASSERT_EQ(fixture.upload("PharaohsGold", device, jpegBytes(128, 200))->body, "Done");
  const std::string second = ownKey(fixture, device);
  EXPECT_NE(first, second);
  // The old key is tried on the machine it was uploaded through, so the 404 comes from the
  // replacement and not from a change of machine.
  EXPECT_EQ(fixture.client().Get("/avatars/FruitFiesta/" + first + ".jpg")->status, 404);
  EXPECT_EQ(fixture.client().Get("/avatars/FruitFiesta/" + second + ".jpg")->status, 200);
  // The picture belongs to the device: the other machine's row shows the same key.
  EXPECT_EQ(ownKey(fixture, device, "OceanRiches"), second);
}

TEST_P(Avatars, AnotherPlayersRowShowsTheKeyNotTheDevice) {
  const std::string uploader = deviceOf(3);
  ASSERT_EQ(fixture.upload("FruitFiesta", uploader, jpegBytes(128, 128))->body, "Done");
  const std::string key = ownKey(fixture, uploader);
  // A second device asks for the ranking, so the uploader's row is seen as a stranger sees it.
  RankForm viewer;
  viewer.device = deviceOf(4);
  viewer.type = "getrank";
  auto res = fixture.rank(viewer);
  ASSERT_TRUE(res);
  // The whole body is searched, so the device id may not turn up in another field either.
  EXPECT_EQ(res->body.find(uploader), std::string::npos);
  EXPECT_NE(res->body.find("\"Avatar\":\"" + key + "\""), std::string::npos) << res->body;
}

TEST_P(Avatars, RefusedUploadsAnswerTheirStatusAndStoreNothing) {
  const std::string good = jpegBytes(128, 128);
  // The status tells what was wrong: 415 for bytes that are no acceptable picture, 413 for a body
  // that is too large (10 << 20 is 10,485,760 bytes), and 400 for a bad machine or device. Each
  // row has a single fault and is otherwise a valid upload.
  struct Case {
    const char* what;
    std::string game, device, bytes;
    int status;
  } cases[] = {
      {"a PNG", "FruitFiesta", deviceOf(5), pngBytes(128, 128), 415},
      {"a header claiming 60000 px", "FruitFiesta", deviceOf(5), withDeclaredSize(good, 60000, 60000), 415},
      {"a picture of 8 px", "FruitFiesta", deviceOf(5), jpegBytes(8, 128), 415},
      {"a picture of 2000 px", "FruitFiesta", deviceOf(5), jpegBytes(2000, 128), 415},
      {"a cut-off JPEG", "FruitFiesta", deviceOf(5), good.substr(0, good.size() / 2), 415},
      {"no bytes", "FruitFiesta", deviceOf(5), "", 415},
      {"a 10 MiB body", "FruitFiesta", deviceOf(5), std::string(10 << 20, 'j'), 413},
      {"../ in the device", "FruitFiesta", "../../etc/passwd", good, 400},
      {"../ in the machine", "../FruitFiesta", deviceOf(5), good, 400},
      {"an unknown machine", "Roulette", deviceOf(5), good, 400},
      {"a short device", "FruitFiesta", "abc", good, 400},
  };
  // Taken once, before the loop, so each case is compared with the same untouched state and a
  // write by a refused upload cannot become the new baseline.
  const std::string before = fixture.store().snapshot();
  for (const auto& c : cases) {
    auto res = fixture.upload(c.game, c.device, c.bytes);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what;
    EXPECT_NE(res->body, "Done") << c.what;
    EXPECT_EQ(fixture.store().snapshot(), before) << c.what;
  }
}

TEST_P(Avatars, MalformedUploadFormsAreRefused) {
  const std::string good = jpegBytes(128, 128);
  // Posts exactly the parts it is given, so a case can leave the picture out or send it twice.
  const auto post = [&](const httplib::MultipartFormDataItems& items) {
    return fixture.client().Post("/uploadPNG.php", items);
  };
  const std::string before = fixture.store().snapshot();
  // no picture part
  EXPECT_EQ(post({{"game", "FruitFiesta", "", ""}, {"device", deviceOf(6), "", ""}})->status, 400);
  // two picture parts
  EXPECT_EQ(post({{"game", "FruitFiesta", "", ""}, {"device", deviceOf(6), "", ""},
                  {"fileUpload", good, "a.jpg", ""}, {"fileUpload", good, "b.jpg", ""}})->status, 400);
  // not multipart at all
  EXPECT_EQ(fixture.post("/uploadPNG.php", {{"game", "FruitFiesta"}, {"device", deviceOf(6)}})->status, 400);
  // One comparison covers the three requests above, since none of them may store anything.
  EXPECT_EQ(fixture.store().snapshot(), before);
}

TEST_P(Avatars, ThePartsFileNameIsNeverUsed) {
  // The picture itself is valid and the upload is accepted. Only the file name is hostile, so the
  // checks below are about where the bytes went.
  auto res = fixture.upload("FruitFiesta", deviceOf(7), jpegBytes(64, 64), "../../../escaped.jpg");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "Done");
  // Nothing but the database is written: no file where the name points, from the data
  // folder or from the working folder, and nothing new in the data folder.
  EXPECT_FALSE(std::filesystem::exists(fixture.folder() / "../../../escaped.jpg"));
  EXPECT_FALSE(std::filesystem::exists("../../../escaped.jpg"));
  // Matching the prefix lets through the side files SQLite may keep next to its database, such as
  // a journal. A folder with no entries passes as well.
  for (const auto& entry : std::filesystem::directory_iterator(fixture.folder()))
    EXPECT_TRUE(entry.path().filename().string().starts_with("server.sqlite")) << entry.path();
}

TEST_P(Avatars, DownloadsOfUnknownPicturesAnswer404) {
  // A real picture has to exist first. Otherwise the paths with a wrong machine or a wrong
  // extension would give 404 merely because there was nothing to find.
  ASSERT_EQ(fixture.upload("FruitFiesta", deviceOf(8), jpegBytes(64, 64))->body, "Done");
  const std::string key = ownKey(fixture, deviceOf(8));
  const std::string paths[] = {
      "/avatars/FruitFiesta/" + std::string(24, 'a') + ".jpg",   // no such key
      "/avatars/FruitFiesta/" + deviceOf(8) + ".jpg",             // the device is no key
      "/avatars/Roulette/" + key + ".jpg",                        // unknown machine
      "/avatars/FruitFiesta/..%2F" + key + ".jpg",                // not a key
      "/avatars/FruitFiesta/" + key + ".png",
  };
  for (const auto& path : paths) {
    auto res = fixture.client().Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path;
  }
}

TEST_P(Avatars, PicturesSurviveARestartOfTheServer) {
  ASSERT_EQ(fixture.upload("FruitFiesta", deviceOf(9), jpegBytes(64, 64))->body, "Done");
  const std::string key = ownKey(fixture, deviceOf(9));
  // The restart comes between reading the key and using it, so picture and key must both come back
  // from the store and not from memory.
  ASSERT_TRUE(fixture.restart());
  EXPECT_EQ(fixture.client().Get("/avatars/OceanRiches/" + key + ".jpg")->status, 200);
  EXPECT_EQ(ownKey(fixture, deviceOf(9)), key);
}

// Each test above runs twice, once per store kind, so the two stores must behave alike.
INSTANTIATE_TEST_SUITE_P(Stores, Avatars, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         storeKindName);

}  // namespace
}  // namespace server::testing
