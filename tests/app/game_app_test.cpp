#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "platform/media/image.h"
#include "platform/storage/json.h"
#include "platform/ui/number_text.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The program run headless in this process, on a fresh data folder.
class Program : public ::testing::Test {
 public:
  TempDir data;

  testing_support::ProgramRun run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--headless", "--offline", "--seed", "7", "--data-dir", data.path().string()});
    return testing_support::runProgram(args, input);
  }
};

TEST_F(Program, AMachineCardOpensItsScene) {
  auto r = run({"--do", "click Machine3Button; wait 0.1; dump"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["scene"], "Game");
  EXPECT_EQ(dumps[0]["machine"]["lanes"], 9);
}

TEST_F(Program, TheBackKeyInTheLobbyEndsTheScriptWithSuccess) {
  auto r = run({"--do", "key Escape; dump"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.dumps().empty());  // nothing runs after the quit
}

TEST_F(Program, AScriptErrorIsOneLineOnStderrAndAFailure) {
  const std::vector<std::string> bad{"click NoSuchButton", "scene Nowhere", "wait soon", "fly away",
                                     "key Banana", "release Machine3Button"};
  for (auto& cmd : bad) {
    auto r = run({"--do", "dump; " + cmd + "; dump"});
    EXPECT_NE(r.code, 0) << cmd;
    EXPECT_EQ(r.dumps().size(), 1u) << cmd;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  }
}

TEST_F(Program, AFreshPlayerSeesTheStartingBalanceAndBet) {
  auto r = run({"--do", "scene Game; wait 1; dump"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto m = r.dumps().at(0)["machine"];
  EXPECT_EQ(m["money"], 6000000.0);
  EXPECT_EQ(m["lanes"], 9);
  EXPECT_EQ(m["bet"], 50000.0);
  EXPECT_EQ(m["totalBet"], 450000.0);
}

TEST_F(Program, SettingsWrittenByAScriptAreWhatTheGameReads) {
  auto r = run({"--do", "setting mm 30000; setting totalSpin 500; scene Game; wait 1; dump"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto d = r.dumps().at(0);
  EXPECT_EQ(d["machine"]["money"], 30000.0);
  EXPECT_EQ(d["machine"]["totalSpin"], 500);
  EXPECT_EQ(d["settings"]["mm"], "30000");
  EXPECT_EQ(d["settings"]["totalSpin"], 500);
}

TEST_F(Program, ScriptFromStandardInputRunsLineByLine) {
  auto r = run({"--script", "-"}, "# a comment\nclick Machine1Button\nwait 0.1\ndump\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.dumps().at(0)["scene"], "Game2");
}

// Holding SPIN for two seconds hides it and shows the auto-spin button; the script's release
// still ends that hold. A shorter hold is a click: one spin, no auto play.
TEST_F(Program, AHeldSpinIsReleasedByNameBeforeOrAfterItTurnsOnAutoPlay) {
  const std::string spin = "Canvas/MainGame/BottomBar/SpinButton";
  const std::string autoSpin = "Canvas/MainGame/BottomBar/AutoSpinButton";
  struct Case {
    const char* hold;
    bool autoPlay;
  };
  for (const Case c : {Case{"1", false}, Case{"2.1", true}}) {
    SCOPED_TRACE(c.hold);
    auto r = run({"--do", std::string("scene Game; press SpinButton; wait ") + c.hold +
                              "; release SpinButton; wait 0.1; dump"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto d = r.dumps().at(0);
    EXPECT_EQ(d["machine"]["isAuto"], c.autoPlay);
    EXPECT_EQ(d["buttons"].contains(autoSpin), c.autoPlay);
    EXPECT_EQ(d["buttons"].contains(spin), !c.autoPlay);
    EXPECT_GE(d["machine"]["totalSpin"], 1);
    // The press is over: a second release has nothing to end.
    r = run({"--do", std::string("scene Game; press SpinButton; wait ") + c.hold +
                         "; release SpinButton; release SpinButton"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("line 5"), std::string::npos) << r.err;
  }
}

TEST_F(Program, TheBalanceSurvivesARestart) {
  ASSERT_EQ(run({"--do", "scene Game; click SpinButton; wait 4"}).code, 0);
  auto r = run({"--do", "scene Game; wait 0.1; dump"});
  auto d = r.dumps().at(0);
  EXPECT_NE(d["machine"]["money"], 6000000.0);
  EXPECT_EQ(d["machine"]["totalSpin"], 1);
}

TEST_F(Program, AScreenshotShowsTheLobby) {
  const auto file = (data.path() / "lobby.png").string();
  auto r = run({"--do", "shot " + file});
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = platform::decodeImage(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 1280);
  EXPECT_EQ(image->height, 720);
  // Not blank: many distinct colours, and the gold of the cards' frames among them.
  std::set<uint32_t> colours;
  bool gold = false;
  for (int y = 0; y < image->height; y += 7)
    for (int x = 0; x < image->width; x += 7) {
      auto p = image->pixelAt(x, y);
      colours.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
      if (p.r > 200 && p.g > 150 && p.b < 90) gold = true;
    }
  EXPECT_GT(colours.size(), 500u);
  EXPECT_TRUE(gold);
}

// Three spins level up three times; the program started again on the same folder shows the
// same level and experience, and its next spin levels up once more.
TEST_F(Program, TheLevelWellShowsTheSpinsExperienceAndKeepsItAcrossARestart) {
  const std::string spin = "click SpinButton; wait 4; ";
  // Reseeded once the machine is open: what the lobby and the machine's start draw changes
  // as the game grows, and these spins must stay free of features that would hold the button.
  const std::string open = "scene Game; seed 1; wait 0.5; dump; ";
  const std::string levelLabel = "Canvas/MainGame/TopBar/LevelWell/LevelBadge/LevelLabel";
  const std::string progressLabel = "Canvas/MainGame/TopBar/LevelWell/LevelProgressBar/LevelProgressLabel";
  auto r = run({"--do", open + spin + spin + spin + "dump"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["labels"][levelLabel], "1");
  EXPECT_EQ(dumps[0]["labels"][progressLabel], "0/11");
  // 45,000 a spin at the first bet, doubled by the booster the first spin starts.
  const platform::Json after = dumps[1];
  EXPECT_EQ(after["experience"], (platform::Json{{"level", 4}, {"curExp", 224961}, {"expLeft", 17}, {"allExp", 225000}}));
  EXPECT_EQ(after["labels"][levelLabel], "4");
  EXPECT_EQ(after["labels"][progressLabel], "224961/17");
  EXPECT_EQ(after["settings"]["playerLevel"], 4);
  EXPECT_EQ(after["settings"]["playerEXP"], "225000");
  EXPECT_EQ(after["settings"]["playerCurEXP"], "224961");

  r = run({"--do", open + spin + "dump"});
  ASSERT_EQ(r.code, 0) << r.err;
  dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["experience"], after["experience"]);
  EXPECT_EQ(dumps[0]["labels"][levelLabel], "4");
  EXPECT_EQ(dumps[0]["labels"][progressLabel], "224961/17");
  EXPECT_EQ(dumps[1]["labels"][levelLabel], "5");
  EXPECT_EQ(dumps[1]["labels"][progressLabel], "269944/20");
}

// A real spin's win gambled on every machine: a right colour guess and a collect add twice
// the win to the balance that already holds it; a wrong guess takes the win back and shows 0;
// a quit on a right guess keeps it.
TEST_F(Program, ASpinsWinIsGambledOnTheCardTableOfEveryMachine) {
  const std::string riskButton = "Canvas/MainGame/RiskButton";
  const std::string winLabel = "Canvas/MainGame/BottomBar/WinLabelWell/WinLabel";
  const std::string stakeLabel = "Canvas/RiskPanel/RiskStakePanel/RiskAmountLabel";
  const std::string spin = "click SpinButton; wait 4; dump; ";
  // Each run starts from a fresh install, so that the same commands meet the same draws.
  auto fresh = [&](const std::string& script) {
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    return run({"--do", script});
  };
  for (const std::string machine : {"Game", "Game2", "Game3"}) {
    SCOPED_TRACE(machine);
    // Seeded once the machine is open, so the spins meet the same draws whatever its start drew.
    const std::string open = "scene " + machine + "; wait 0.5; seed 1; ";
    std::string spins = open;
    for (int i = 0; i < 12; ++i) spins += spin;
    // Spins until one whose win can be gambled (a spin that starts free spins ends the script).
    const auto played = fresh(spins).dumps();
    size_t k = 0;
    while (k < played.size() &&
           !(played[k]["machine"]["lastWin"] > 0 && played[k]["buttons"].value(riskButton, false)))
      ++k;
    ASSERT_LT(k, played.size()) << "no spin of twelve could be gambled";
    const double before = played[k]["machine"]["money"];
    const double win = played[k]["machine"]["lastWin"];
    std::string prefix = open;
    for (size_t i = 0; i <= k; ++i) prefix += spin;
    auto gamble = [&](const std::string& guess, bool collect) {
      std::string script = prefix + "click RiskButton; wait 0.5; dump; click Risk" + guess + "Button; wait 2.1; dump";
      if (collect) script += "; click RiskCollectButton; wait 0.5; dump";
      auto r = fresh(script);
      EXPECT_EQ(r.code, 0) << r.err;
      return r.dumps();
    };
    // Red first: the card it meets decides which guess is the right one.
    auto red = gamble("Red", false);
    ASSERT_EQ(red.size(), k + 3);
    EXPECT_EQ(red[k + 1]["labels"][stakeLabel], platform::formatGrouped(win));
    const std::string suit = red[k + 2]["poker"]["history"].back();
    const bool redWins = suit == "Diamonds" || suit == "Hearts";

    const auto right = redWins ? gamble("Red", true) : gamble("Black", true);
    ASSERT_EQ(right.size(), k + 4);
    EXPECT_EQ(right[k + 2]["labels"][stakeLabel], platform::formatGrouped(2 * win));
    EXPECT_EQ(right[k + 3]["machine"]["money"], before + 2 * win);
    EXPECT_EQ(right[k + 3]["labels"][winLabel], platform::formatGrouped(2 * win));
    EXPECT_EQ(right[k + 3]["settings"]["mm"], platform::formatStoredBalance(before + 2 * win));

    const auto wrong = redWins ? gamble("Black", false) : red;
    ASSERT_EQ(wrong.size(), k + 3);
    EXPECT_EQ(wrong[k + 2]["poker"]["history"].back(), suit);  // the same card met the other guess
    EXPECT_EQ(wrong[k + 2]["machine"]["money"], before - win);
    EXPECT_EQ(wrong[k + 2]["machine"]["inRisk"], false);
    EXPECT_EQ(wrong[k + 2]["labels"][winLabel], "0");

    // Quitting with the right guess standing keeps it: the next start finds it in the balance.
    gamble(redWins ? "Red" : "Black", false);
    const auto restarted = run({"--do", "scene " + machine + "; wait 0.1; dump"}).dumps();
    ASSERT_EQ(restarted.size(), 1u);
    EXPECT_EQ(restarted[0]["machine"]["money"], before + 2 * win);
  }
}

}  // namespace
