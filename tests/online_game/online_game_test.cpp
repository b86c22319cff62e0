#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/dump.h"
#include "app/game_app.h"
#include "app/options.h"
#include "platform/media/image.h"
#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_image.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"
#include "support/temp_dir.h"

namespace {

// The real game, headless on the virtual clock, against the game server it starts in its own
// process on a free loopback port, with both keeping their data in one folder. Every command
// goes through the program's own driver, as a script would.
class OnlineGame : public ::testing::Test {
 public:
  TempDir data;
  std::unique_ptr<app::Game> game;
  std::ostringstream out;
  std::unique_ptr<app::Driver> driver;

  void SetUp() override { start(); }
  void TearDown() override { stop(); }

  // A new game (and with it a new server) on the same data folder.
  void start() {
    app::Options o;
    o.headless = true;
    o.seed = 5;
    o.dataDir = data.path().string();
    std::ostringstream err;
    game = std::make_unique<app::Game>(o, nullptr, err);
    ASSERT_FALSE(game->serverBase().empty()) << "the embedded server did not start: " << err.str();
    ASSERT_TRUE(game->serverBase().starts_with("http://127.0.0.1:")) << game->serverBase();
    driver = std::make_unique<app::Driver>(game->engine(), game->ui(), nullptr, out);
  }
  void stop() {
    driver.reset();
    game.reset();
  }
  void restart() {
    stop();
    start();
  }

  void run(const std::string& command) {
    std::string error;
    ASSERT_TRUE(driver->runLine(command, 0, error)) << command << ": " << error;
  }
  void frame() { game->engine().virtualFrame(); }
  game::SlotMachine& machine() { return *game::SlotMachine::Instance; }

  // The text of the shown label whose path ends in `suffix`, as `dump` reports it.
  std::string label(const std::string& suffix) {
    const platform::Json d = app::dumpState(game->engine());
    for (auto& [path, text] : d["labels"].items())
      if (path.ends_with(suffix)) return text.get<std::string>();
    return "<no label " + suffix + ">";
  }
  std::string pool() { return label("/TopBar/JackpotLabel"); }

  // A spin whose draws allow no line win and no feature, so the machine is free afterwards.
  void scriptPlainSpin() {
    std::vector<double> values{0.5};
    values.insert(values.end(), 5000, static_cast<double>(symbolNamed("cherry")));
    game->engine().random().script(values);
  }
  int32_t symbolNamed(const std::string& name) {
    const auto& pays = machine().payTable->settingPays;
    for (size_t i = 0; i < pays.size(); ++i)
      if (pays[i].name == name) return static_cast<int32_t>(i);
    ADD_FAILURE() << "no symbol " << name;
    return -1;
  }

  // Presses SPIN and plays until the spin is evaluated; with `fiveWilds` the middle row shows
  // five wilds once the last reel has landed.
  void spin(bool fiveWilds = false) {
    scriptPlainSpin();
    const int evaluated = machine().evaluations;
    run("click SpinButton");
    // The list of landed cells keeps the last spin's until this spin's first reel lands.
    bool landing = false;
    for (int f = 0; f < 600 && machine().evaluations == evaluated; ++f) {
      landing = landing || machine().result.size() < 15;
      if (fiveWilds && landing && machine().result.size() == 15)
        for (game::Line* reel : machine().lineList) reel->items[3]->SetTileType(machine().wildIndex);
      frame();
    }
    ASSERT_NE(machine().evaluations, evaluated) << "the spin was never evaluated";
  }

  // A JPEG of one colour, as a player's photo would be.
  std::filesystem::path photo() {
    const auto bytes = platform::encodeJpeg(platform::makeImage(240, 180, {200, 30, 40, 255}), 90);
    const auto file = data.path() / "holiday.jpg";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  platform::Node* node(const std::string& name) {
    return game->engine().scenes().current()->root().findDescendant(name);
  }
};

TEST_F(OnlineGame, SpinsGrowThePoolAndFiveWildsClaimItIntoTheBalance) {
  run("scene Game");
  run("wait 0.5");
  EXPECT_EQ(pool(), "<color=yellow>JACKPOT:</color> 10,000,000");  // the server's seed

  spin();
  run("wait 3");
  EXPECT_EQ(pool(), "<color=yellow>JACKPOT:</color> 10,045,000");

  // The claim goes out as the spin is evaluated; what it pays is the pool with this spin's
  // share in it.
  spin(true);
  const double lineWin = machine().lastWin, balance = machine().money;
  run("wait 0.5");
  EXPECT_EQ(machine().money, balance + 10090000);
  EXPECT_EQ(machine().lastWin, 2 * 450000 + lineWin + 10090000);
  EXPECT_EQ(pool(), "<color=yellow>JACKPOT:</color> 0");
  run("wait 4");

  // The claimed pool starts again from its seed.
  spin();
  run("wait 3");
  EXPECT_EQ(pool(), "<color=yellow>JACKPOT:</color> 10,045,000");
  EXPECT_EQ(machine().money, balance + 10090000 - 450000);
}

TEST_F(OnlineGame, AClaimStillOutWhenThePlayerLeavesIsInTheBalanceOfTheNextMachine) {
  run("scene Game");
  spin(true);  // the claim has just gone out
  const double balance = machine().money;
  run("scene Lobby");
  run("scene Game2");
  EXPECT_EQ(machine().money, balance + 10045000);
}

TEST_F(OnlineGame, TheRankingPanelListsThePlayer) {
  run("scene Game");
  spin();
  run("wait 2");
  run("click RankButton");
  run("wait 0.5");
  EXPECT_EQ(label("/RankRow1/RankName"), "PLAYER");
  EXPECT_EQ(label("/RankRow1/RankPosition"), "1");
  EXPECT_EQ(label("/RankRow2/RankName"), "<no label /RankRow2/RankName>");
  run("click RankCloseButton");
  run("wait 0.5");
  EXPECT_EQ(pool(), "<color=yellow>JACKPOT:</color> 10,045,000");
}

TEST_F(OnlineGame, ARenameAndAnUploadedAvatarStayAfterTheGameAndItsServerRestart) {
  run("scene Game");
  run("click RankButton");
  run("wait 0.5");
  run("click EditNameButton");
  run("wait 0.5");
  run("click NameInput");
  // The field starts with the name the player has; it goes letter by letter.
  for (int i = 0; i < 6; ++i) run("key Backspace");
  run("type Zoe");
  run("click NameSaveButton");
  run("wait 0.5");
  EXPECT_EQ(label("/RankRow1/RankName"), "Zoe");
  run("click UploadAvatarButton");
  run("wait 0.5");
  run("pick " + photo().string());
  run("wait 1");

  restart();
  run("scene Game");
  run("click RankButton");
  run("wait 1");
  EXPECT_EQ(label("/RankRow1/RankName"), "Zoe");
  platform::Node* row = node("RankRow1");
  ASSERT_NE(row, nullptr);
  platform::Node* avatar = row->findDescendant("RankAvatar");
  ASSERT_NE(avatar, nullptr);
  const platform::PictureRef shown = avatar->get<platform::ui::UiImage>()->picture;
  ASSERT_TRUE(shown && shown->pixels) << "the row shows no downloaded picture";
  // The photo's colour, through the crop, the scaling and two JPEG encodings.
  const platform::Pixel middle = shown->pixels->pixelAt(shown->width / 2, shown->height / 2);
  EXPECT_GT(middle.r, 150);
  EXPECT_LT(middle.g, 80);
  EXPECT_LT(middle.b, 90);
}

}  // namespace
