/*
 * Runs the whole game headlessly and checks which server it ends up with, how the network state
 * shows in a dump, and how a scripted picture pick ends. Each test works in its own temporary data
 * folder, so files left by one cannot satisfy another. The server and dump tests build a Game and
 * step it by hand: a request is submitted, a virtual frame publishes its outcome, and then the
 * result is read. The pick test goes through app::runGame and judges the exit code, the output and
 * the files left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>
#include <memory>
#include <sstream>
#include <string>

#include "app/dump.h"
#include "app/game_app.h"
#include "app/options.h"
#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"
#include "platform/media/image.h"
#include "platform/scene/node.h"
#include "platform/storage/settings_store.h"
#include "support/temp_dir.h"

namespace {

// Leaves server and offline unset, and a game built from that starts its embedded server; tests
// that want none change the returned copy first.
app::Options headless(const std::filesystem::path& dataDir) {
  app::Options o;
  o.headless = true;
  o.seed = 7;
  o.dataDir = dataDir.string();
  return o;
}

// Built from an iterator pair, so the zero bytes inside a PNG are kept; going through a C string
// would cut the picture at the first one.
std::string pngOf(int w, int h) {
  const auto bytes = platform::encodePng(platform::makeImage(w, h, {9, 8, 7, 255}));
  return {bytes.begin(), bytes.end()};
}

TEST(EmbeddedServer, StartsWithTheGameAndAnswersAtTheServerBase) {
  TempDir data;
  std::ostringstream err;
  // The folder and the error stream are declared before the game, so they are destroyed after it
  // and outlast its use of them.
  app::Game game(headless(data.path()), std::make_unique<platform::MemorySettingsStore>(), err);
  const std::string& base = game.serverBase();
  EXPECT_EQ(err.str(), "");
  ASSERT_TRUE(base.starts_with("http://127.0.0.1:")) << base;
  // The closing slash lets a path be appended as it stands, as base + "health" does below.
  EXPECT_TRUE(base.ends_with("/")) << base;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "server.sqlite"));

  // Headless frames wait for the network, so one frame brings the answer.
  auto health = game.engine().http().get(base + "health");
  game.engine().virtualFrame();
  ASSERT_TRUE(health->done());
  EXPECT_TRUE(health->ok()) << health->error();
  EXPECT_EQ(health->status(), 200);
}

TEST(EmbeddedServer, WhenItCannotStartTheGameSaysSoOnceAndPlaysOffline) {
  TempDir data;
  // A data folder that is a file: the server has nowhere to keep its store.
  const auto notAFolder = data.write("taken", "a file, not a folder");
  std::ostringstream err;
  app::Game game(headless(notAFolder), std::make_unique<platform::MemorySettingsStore>(), err);
  EXPECT_EQ(game.serverBase(), "");
  const std::string line = err.str();
  EXPECT_TRUE(line.starts_with("slots: playing offline: ")) << line;
  // Exactly one newline means one complete message: a second report, or a reason spread over two
  // lines, would count 2.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;

  // Offline, a request fails at once and nothing leaves the machine.
  auto request = game.engine().http().get("http://127.0.0.1:1/health");
  game.engine().virtualFrame();
  ASSERT_TRUE(request->done());
  EXPECT_EQ(request->error(), "offline");
}

TEST(EmbeddedServer, ServerAndOfflineOptionsStartNoServer) {
  TempDir data;
  std::ostringstream err;
  app::Options remote = headless(data.path());
  remote.server = "http://slots.example/";
  // The temporary game lives until the whole comparison ends, so the base it returns can still be
  // read.
  EXPECT_EQ(app::Game(remote, std::make_unique<platform::MemorySettingsStore>(), err).serverBase(),
            "http://slots.example/");
  app::Options offline = headless(data.path());
  offline.offline = true;
  EXPECT_EQ(app::Game(offline, std::make_unique<platform::MemorySettingsStore>(), err).serverBase(), "");
  EXPECT_EQ(err.str(), "");
  // Both games used this folder, so the missing store shows that neither of them started a server.
  EXPECT_FALSE(std::filesystem::exists(data.path() / "server.sqlite"));
}

// A scene part that reports under "online", as the jackpot does.
struct OnlinePart : platform::Component, platform::DumpSource {
  std::string dumpKey() const override { return "online"; }
  // Shares its key with the network report, so the dump has to merge two objects rather than let
  // one replace the other.
  platform::Json dumpState() const override { return {{"jackpot", 1234}}; }
};

TEST(DumpOnline, TheServerAndRequestsInFlightJoinWhatTheSceneReported) {
  TempDir data;
  app::Options o = headless(data.path());
  o.offline = true;
  app::Game game(o, std::make_unique<platform::MemorySettingsStore>());
  auto plain = app::dumpState(game.engine());
  // Compares the whole object, so an extra key would fail here too.
  EXPECT_EQ(plain["online"], (platform::Json{{"server", "offline"}, {"inFlight", 0}}));

  game.engine().scenes().current()->root().createChild("Jackpot").add<OnlinePart>();
  (void)game.engine().http().get("http://nowhere.test/");
  // No frame may run between the request and this dump, or the request would be published and no
  // longer counted.
  auto merged = app::dumpState(game.engine());
  EXPECT_EQ(merged["online"]["jackpot"], 1234);
  EXPECT_EQ(merged["online"]["server"], "offline");
  EXPECT_EQ(merged["online"]["inFlight"], 1);  // submitted, not yet published by a frame
}

TEST(DumpOnline, AGameServerIsShownByItsBase) {
  TempDir data;
  app::Options o = headless(data.path());
  o.server = "http://slots.example/";
  app::Game game(o, std::make_unique<platform::MemorySettingsStore>());
  EXPECT_EQ(app::dumpState(game.engine())["online"]["server"], "http://slots.example/");
}

struct PickRun {
  int code;
  std::string out, err;
};

// Standard input is empty, so the commands come from the option alone; the streams are copied out
// once the program has ended.
PickRun runScript(const std::filesystem::path& dataDir, const std::string& commands) {
  app::Options o = headless(dataDir);
  o.offline = true;
  o.doCommands = commands;
  std::istringstream in;
  std::ostringstream out, err;
  const int code = app::runGame(o, in, out, err);
  return {code, out.str(), err.str()};
}

TEST(DriverPick, APictureIsPickedIntoTheDataFolderAndAnUnusableOneIsAnError) {
  // The source pictures sit outside the data folder, so a picture found in it can only have been
  // put there by the pick.
  TempDir data, files;
  const auto good = files.write("wide.png", pngOf(30, 20));
  auto ok = runScript(data.path(), "pick " + good.string() + "; dump");
  ASSERT_EQ(ok.code, 0) << ok.err;
  auto square = platform::decodeImage([&] {
    std::ifstream in(data.path() / platform::ImagePicker::kPickedFileName, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }());
  ASSERT_TRUE(square);
  // The shorter side sets the square: 30 by 20 becomes 20 by 20.
  EXPECT_EQ(square->width, 20);
  EXPECT_EQ(square->height, 20);

  const auto bad = files.write("notes.png", "not a picture");
  // One file exists but does not decode, the other is not there at all; both must end the same
  // way.
  for (const std::string& path : {bad.string(), (files.path() / "missing.jpg").string()}) {
    auto r = runScript(data.path(), "dump; pick " + path + "; dump");
    EXPECT_NE(r.code, 0) << path;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);  // the dump after it never ran
  }
}

}  // namespace
