/*
 * Checks advertising on two levels. The first fixture runs single components in an empty scene
 * against a fake service that records its calls as strings, so order and number can be compared
 * exactly. The second runs the game's registered scenes with the in-house promotions: it opens a
 * scene, finds nodes by name, clicks or presses keys, and steps virtual time. There an
 * interstitial is judged by whether its panel node is present, sampled frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/device/ads.h"
#include "platform/device/ads_fake.h"
#include "platform/ui/input.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"
#include "shell/ads/ad_network_loader.h"
#include "shell/ads/ad_network_manager.h"
#include "shell/ads/ads_switch.h"
#include "shell/ads/banner_ad.h"
#include "shell/ads/house_ads.h"
#include "shell/ads/interstitial_ad.h"
#include "shell/ads/interstitial_panel.h"
#include "scenes/scene_checks.h"
#include "slot/machine_list.h"
#include "slot/slot_machine.h"
#include "support/engine_fixture.h"

using game::AdNetworkLoader;
using game::AdNetworkManager;
using game::InterstitialPanel;
using platform::FakeAds;

namespace {

// The components against the recording double, in an empty scene built by each test.
class AdHooks : public testing_support::EngineFixture {
 public:
  // Not owned: the factory in SetUp hands the fake over as a unique_ptr and keeps only this
  // address, which is replaced whenever a new fake is made.
  FakeAds* ads = nullptr;
  // Receives what the loader writes. Running SetUp again does not empty it, so the text adds up
  // over a whole test.
  std::ostringstream log;

  void SetUp() override {
    useAds([this](platform::SceneManager&) {
      auto fake = std::make_unique<FakeAds>();
      ads = fake.get();
      return fake;
    });
  }

  // A fresh scene holding a loader with `key` (none when null) and a manager.
  AdNetworkManager& keyedScene(const char* key, const std::string& name = "Test") {
    // Loader and manager share one node, and the loader is added first.
    platform::Node& n = emptyScene(name).root().createChild("AdNetwork");
    if (key) {
      auto& loader = n.add<AdNetworkLoader>();
      loader.SDKKey = key;
      loader.log = &log;
    }
    return n.add<AdNetworkManager>();
  }
};

TEST_F(AdHooks, TheBannerIsAddedAtTheBottomAfterTheServiceIsSetUp) {
  emptyScene().root().createChild("Banner").add<game::BannerAd>();
  EXPECT_TRUE(ads->calls.empty());  // nothing before the scene starts
  frame();
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"banner:initialize", "banner:add Bottom"}));
  // Thirty more seconds show that the banner is added once and not again on later frames.
  advance(30);
  EXPECT_EQ(ads->bannersAdded, 1);
}

TEST_F(AdHooks, TheInterstitialShowsWhatIsReadyBeforeLoadingTheNext) {
  emptyScene().root().createChild("Interstitial").add<game::InterstitialAd>();
  frame();
  advance(10);
  EXPECT_EQ(ads->calls,
            (std::vector<std::string>{"banner:initialize", "banner:show", "banner:load"}));
}

TEST_F(AdHooks, TheLoaderSetsUpTheSharedInstanceWithItsKey) {
  struct Case {
    const char* key;
    const char* keyCall;
  };
  // The text the key field ships with is a key like any other: only an empty one is refused.
  for (const Case& c : {Case{"abc123", "keyed:key abc123"},
                        Case{"insert SDK key here", "keyed:key insert SDK key here"}}) {
    SCOPED_TRACE(c.key);
    // Each case sets up afresh, so the second key is compared against a call list that does not
    // begin with the first key's calls.
    SetUp();
    keyedScene(c.key);
    ads->keyedReady = true;  // shown on the manager's first look, after the set-up
    frame();
    EXPECT_EQ(AdNetworkLoader::sharedInstance(services()), &ads->defaultInterstitials());
    // Guards the next check, which takes three elements from the front and would read past the end
    // of a shorter list. Later calls may follow these three and are not compared.
    ASSERT_GE(ads->calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(ads->calls.begin(), ads->calls.begin() + 3),
              (std::vector<std::string>{c.keyCall, "keyed:initialize", "keyed:preload"}));
    EXPECT_EQ(log.str(), "");
  }
}

TEST_F(AdHooks, AnEmptyKeyOnlyWarnsAndNoInterstitialEverShows) {
  keyedScene("");
  // An interstitial is ready from the start, so only the refused key can be what keeps it from
  // showing.
  ads->keyedReady = true;
  advance(60);
  EXPECT_EQ(AdNetworkLoader::sharedInstance(services()), nullptr);
  EXPECT_TRUE(ads->calls.empty());
  EXPECT_EQ(ads->keyedShown, 0);
  // The warning must mention the key. Its first newline must also be its last character; a second
  // warning would put a newline earlier in the text.
  EXPECT_NE(log.str().find("SDK key"), std::string::npos);
  // One line, said once.
  EXPECT_EQ(log.str().find('\n'), log.str().size() - 1);
}

TEST_F(AdHooks, TheManagerPreloadsEveryFrameUntilOneIsReadyThenShowsItOnce) {
  AdNetworkManager& manager = keyedScene("k");
  EXPECT_FALSE(manager.show_Interstitial);  // set only when the scene starts
  // Half a second is 30 frames of 1/60 s, so one request a frame gives about 30 calls; the bound
  // of 29 below leaves a frame of slack.
  advance(0.5);
  EXPECT_TRUE(manager.show_Interstitial);
  EXPECT_EQ(ads->keyedShown, 0);
  const int asked = ads->count("keyed:preload");
  EXPECT_GE(asked, 29);  // the loader's one and one a frame since

  ads->keyedReady = true;
  frame();
  EXPECT_EQ(ads->keyedShown, 1);
  EXPECT_FALSE(manager.show_Interstitial);

  // However long the scene runs, and however often the service is ready again.
  const int afterShow = ads->count("keyed:preload");
  // Readiness is set again every minute, so a manager that went on looking would show a second
  // interstitial or add preload calls.
  for (int minute = 0; minute < 10; ++minute) {
    ads->keyedReady = true;
    advance(60);
  }
  EXPECT_EQ(ads->keyedShown, 1);
  EXPECT_EQ(ads->count("keyed:preload"), afterShow);
}

// The instance belongs to the services and not to the scene that obtained it, so it must still be
// found after that scene has been replaced.
TEST_F(AdHooks, ALaterSceneUsesTheInstanceAnEarlierOneObtained) {
  keyedScene("k", "First");
  // This frame starts the loader; the instance has to exist before the next scene takes over.
  frame();
  ASSERT_NE(AdNetworkLoader::sharedInstance(services()), nullptr);
  // The next scene holds a manager but no loader.
  keyedScene(nullptr, "Second");
  ads->keyedReady = true;
  advance(1);
  EXPECT_EQ(ads->keyedShown, 1);
}

TEST_F(AdHooks, WithoutAnyLoaderTheManagerShowsNothing) {
  AdNetworkManager& manager = keyedScene(nullptr);
  ads->keyedReady = true;
  advance(5);
  EXPECT_EQ(ads->keyedShown, 0);
  // The request stays pending: with no shared instance the manager neither shows anything nor
  // clears its flag.
  EXPECT_TRUE(manager.show_Interstitial);
  EXPECT_TRUE(ads->calls.empty());
}

// The game's scenes with the house's own promotions, as the program runs them.
class HouseAds : public testing_support::EngineFixture {
 public:
  // Tests drive this directly, either clicking a node by name or, through the engine's step hook,
  // handling pushed pointer events.
  platform::ui::UiSystem ui;

  void SetUp() override { start(true); }

  // A new engine; `withAds` false is the run with --no-ads.
  void start(bool withAds) {
    if (withAds)
      useAds([](platform::SceneManager& s) { return std::make_unique<game::HouseAds>(s); });
    else
      useAds(nullptr);
    // The banner test expects exactly this clip when the banner is clicked.
    soundBackend->registerClip("button_click", 0.2);
    game::registerScenes(engine->scenes());
  }

  // Loads a scene and runs its first frame. After that frame a machine's interstitial is already
  // open, so tests that count openings call loadNow themselves.
  void open(const std::string& name) {
    ASSERT_TRUE(engine->scenes().loadNow(name));
    frame();
  }

  // Every machine's scene and the stem of its lobby card's picture, from the data files.
  static std::map<std::string, std::string> cardOfMachine() {
    std::map<std::string, std::string> out;
    // Keyed by scene name, so a test can look up the card of whichever scene a click led to. Only
    // the last part of the card's path is kept, to compare with the stem of a picture on screen.
    for (const game::MachineData& m : game::loadMachineList(SLOTS_SOURCE_DIR "/assets"))
      out[m.scene] = std::filesystem::path(m.lobby.card).filename().string();
    return out;
  }

  platform::Node* find(const std::string& name) { return scene().root().findDescendant(name); }
  // A node waiting to be destroyed can still be found in the tree, so it is counted as not shown,
  // as is one under an inactive parent.
  bool shown(const std::string& name) {
    platform::Node* n = find(name);
    return n && n->activeInHierarchy() && !n->destroyPending();
  }
  // Null as soon as the panel is marked for destruction, even while its node can still be found.
  InterstitialPanel* panel() {
    platform::Node* n = find("InterstitialPanel");
    return n && !n->destroyPending() ? n->get<InterstitialPanel>() : nullptr;
  }
  // Counts interstitials that open, frame by frame, over `seconds`.
  int opened(double seconds) {
    int count = 0;
    // A panel already open at the start is taken as seen and not counted.
    const InterstitialPanel* last = panel();
    for (uint64_t i = platform::VirtualClock::framesFor(seconds); i > 0; --i) {
      frame();
      const InterstitialPanel* now = panel();
      // Counts changes to a new panel, not frames with one: the sequence none, A, A, none, B gives
      // 2.
      if (now && now != last) ++count;
      last = now;
    }
    return count;
  }
  // What the last save stored under `key`, or -1.
  int savedInt(const std::string& key) {
    // Reads the saved values rather than the live settings, which shows that a choice was really
    // stored. A value of another type also gives -1.
    for (auto& [k, v] : settings->saved())
      if (k == key && std::holds_alternative<int>(v)) return std::get<int>(v);
    return -1;
  }
  // Writes the live setting without going through the lobby switch; 1 means promotions are off.
  void setAdsOff(bool off) { services().settings.setInt(game::kAdsOffKey, off ? 1 : 0); }
  // Runs a frame after pushing the key, so the press has been taken in when this returns.
  void pressSpace() {
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::KeyDown;
    e.key = platform::Key::Space;
    engine->input().push(e);
    frame();
  }
};

TEST_F(HouseAds, TheLobbyBannerSitsAtTheBottomCentreAndOpensTheMachineItShows) {
  const auto cards = cardOfMachine();
  // One visit for each machine, since the banner moves on to another card from visit to visit.
  for (size_t visit = 0; visit < cards.size(); ++visit) {
    SCOPED_TRACE(visit);
    open("Lobby");
    platform::Node* banner = find("BannerButton");
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(shown("BannerButton"));
    // On the 1280 x 720 screen the centre is 1280 / 2 = 640 and the lower edge is 720 - 12 = 708,
    // with y growing downwards.
    const platform::Rect r = platform::ui::spaceOf(*banner).bounds();
    EXPECT_NEAR(r.x + r.w / 2, 640, 0.5);
    EXPECT_NEAR(r.y + r.h, 720 - 12, 0.5);  // 12 px above the bottom edge
    EXPECT_NEAR(r.w, 728, 0.5);
    // The card it shows names the machine that a click opens.
    const std::string art = scenes_test::pictureStem(*find("BannerButton")->find("Card"));
    // Empties the list of played sounds, so the next read holds the click alone.
    services().sound.takePlayed();
    ASSERT_TRUE(ui.clickByName(scene(), "BannerButton"));
    EXPECT_EQ(services().sound.takePlayed(), std::vector<std::string>{"button_click"});
    // The click's scene change is complete after this frame. The card was read beforehand because
    // the lobby's nodes go with the lobby.
    frame();
    EXPECT_EQ(cards.at(scene().name()), art);
  }
}

// A tap where the banner sits, through the UI's own hit-testing, as a player's would be.
TEST_F(HouseAds, AnOpenLobbyPanelCoversTheBannerSoATapOnItStaysInTheLobby) {
  for (const char* opener : {"FortuneButton", "DailyButton"}) {
    SCOPED_TRACE(opener);
    open("Lobby");
    if (ui.clickByName(scene(), "DailyCloseButton")) advance(1);  // it may open by itself
    ASSERT_TRUE(ui.clickByName(scene(), opener));
    advance(1);
    // Handles the pushed pointer events by position before each step. clickByName would aim at the
    // banner itself and could not show whether a panel covers it.
    engine->beforeStep = [this](platform::Scene& s) { ui.handle(s, engine->input()); };
    const platform::Rect r = platform::ui::spaceOf(*find("BannerButton")).bounds();
    for (auto kind : {platform::InputEvent::Kind::PointerDown, platform::InputEvent::Kind::PointerUp}) {
      platform::InputEvent e;
      e.kind = kind;
      e.position = {r.x + r.w / 2, r.y + r.h / 2};
      engine->input().push(e);
      frame();
    }
    // One more frame gives a scene change time to happen, so a tap that got through to the banner
    // would show as another scene name.
    frame();
    engine->beforeStep = nullptr;
    EXPECT_EQ(scene().name(), "Lobby");
  }
}

TEST_F(HouseAds, TheBannerTakesTurnsAmongTheMachines) {
  std::vector<std::string> seen, every;
  for (const auto& [machine, card] : cardOfMachine()) {
    every.push_back(card);
    open("Lobby");
    seen.push_back(scenes_test::pictureStem(*find("BannerButton")->find("Card")));
  }
  // Sorting drops the order and keeps the counts: visits showing b, c, a match the machines a, b,
  // c, while b, b, c would not.
  std::sort(seen.begin(), seen.end());
  std::sort(every.begin(), every.end());
  EXPECT_EQ(seen, every);
}

TEST_F(HouseAds, TheLobbyGreetsThePlayerWithoutAnInterstitial) {
  open("Lobby");
  EXPECT_EQ(opened(60), 0);
  // Catches a panel that came up during open(), which the count above would have taken as already
  // seen.
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(HouseAds, EachMachineShowsOneInterstitialOfAnotherMachineHoweverLongItRuns) {
  const auto cardOf = cardOfMachine();
  for (const auto& [machine, card] : cardOf) {
    SCOPED_TRACE(machine);
    // Loaded without a frame, so that the opening falls inside the counted second.
    ASSERT_TRUE(engine->scenes().loadNow(machine));
    EXPECT_EQ(opened(1), 1);
    ASSERT_NE(panel(), nullptr);
    const std::string art = scenes_test::pictureStem(*find("InterstitialPanel")->findDescendant("Card"));
    EXPECT_NE(art, card);
    // Differing from this machine's card is not enough; the picture must also be the card of a
    // machine in the list.
    EXPECT_TRUE(std::any_of(cardOf.begin(), cardOf.end(), [&](const auto& c) { return c.second == art; })) << art;
    // The close button cannot be clicked before this delay has passed.
    advance(InterstitialPanel::kCloseDelay);
    ASSERT_TRUE(ui.clickByName(scene(), "InterstitialCloseButton"));
    frame();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(opened(600), 0);  // ten minutes on
  }
}

TEST_F(HouseAds, TheCloseButtonComesAfterItsDelayWithACountdownUntilThen) {
  open("Game");
  ASSERT_NE(panel(), nullptr);
  // Gives the countdown's text, or an empty string when its node is gone or inactive.
  auto seconds = [this] {
    platform::Node* n = find("InterstitialCountdown");
    return n && n->activeInHierarchy() ? n->getInChildren<platform::ui::Label>()->text() : "";
  };
  EXPECT_FALSE(shown("InterstitialCloseButton"));
  EXPECT_FALSE(ui.clickByName(scene(), "InterstitialCloseButton"));
  // The checks fit the seconds left, rounded up: 2.5 left reads 3, 1.5 left reads 2 and 0.5 left
  // reads 1. At zero the countdown gives way to the button.
  EXPECT_EQ(seconds(), "3");
  advance(0.5);
  EXPECT_EQ(seconds(), "3");
  advance(1.0);
  EXPECT_EQ(seconds(), "2");
  advance(1.0);
  EXPECT_EQ(seconds(), "1");
  EXPECT_FALSE(shown("InterstitialCloseButton"));
  advance(0.5);
  frame();
  EXPECT_TRUE(shown("InterstitialCloseButton"));
  EXPECT_EQ(seconds(), "");
  // The tolerance is one and a half frames, since the delay can only be noticed on a frame.
  EXPECT_NEAR(panel()->shownFor(), InterstitialPanel::kCloseDelay, 1.5 / 60);
  ASSERT_TRUE(ui.clickByName(scene(), "InterstitialCloseButton"));
  frame();
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(HouseAds, TheInterstitialsPlayButtonOpensTheMachineItShows) {
  open("Game");
  // Read before the click, because the panel does not outlast the scene.
  const std::string art = scenes_test::pictureStem(*find("InterstitialPanel")->findDescendant("Card"));
  ASSERT_TRUE(ui.clickByName(scene(), "InterstitialPlayButton"));
  frame();
  EXPECT_NE(scene().name(), "Game");
  EXPECT_EQ(art, cardOfMachine().at(scene().name()));
}

TEST_F(HouseAds, ASceneChangeClosesTheInterstitialAndTheNextMachineHasItsOwn) {
  open("Game");
  ASSERT_NE(panel(), nullptr);
  open("Lobby");
  EXPECT_EQ(panel(), nullptr);
  // The canvas must go too, not just the panel on it.
  EXPECT_EQ(find("InterstitialCanvas"), nullptr);
  open("Game2");
  EXPECT_NE(panel(), nullptr);
}

TEST_F(HouseAds, ASpinClosesTheInterstitialAndNoneOpensWhilePlayIsBusy) {
  open("Game");
  ASSERT_NE(panel(), nullptr);
  pressSpace();  // the keyboard reaches the machine under the shade
  game::SlotMachine* m = game::SlotMachine::Instance;
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->spinInFlight);
  EXPECT_EQ(panel(), nullptr);
  // For the next 20 seconds nothing may replace the closed interstitial.
  EXPECT_EQ(opened(20), 0);
}

// Each state in which a machine is not waiting for the player keeps the screen to itself.
TEST_F(HouseAds, NoInterstitialDuringASpinAFeatureOrAnOffer) {
  // Names one reason for being busy and switches it on or off on a running machine. The last case
  // is inverted, because there the busy state is a flag being false.
  struct Busy {
    const char* what;
    std::function<void(game::SlotMachine&, bool)> set;
  };
  const std::vector<Busy> cases{
      {"a spin in flight", [](game::SlotMachine& m, bool on) { m.spinInFlight = on; }},
      {"automatic play", [](game::SlotMachine& m, bool on) { m.isAuto = on; }},
      {"free spins", [](game::SlotMachine& m, bool on) { m.totalFreeSpins = on ? 10 : 0; }},
      {"a feature panel", [](game::SlotMachine& m, bool on) { m.featureOpen = on; }},
      {"the double-up table", [](game::SlotMachine& m, bool on) { m.inRisk = on; }},
      {"the offer", [](game::SlotMachine& m, bool on) { m.offerOpen = on; }},
      {"locked buttons", [](game::SlotMachine& m, bool on) { m.isInput = !on; }},
  };
  for (const Busy& b : cases) {
    SCOPED_TRACE(b.what);
    // The machine started (promotions held back meanwhile), then busy: the interstitial waits.
    setAdsOff(true);
    // Promotions are off for the first frame, so the machine's single interstitial is not used up
    // before the busy state is set.
    open("Game");
    game::SlotMachine& m = *game::SlotMachine::Instance;
    // Must come before promotions return; an idle machine would open its interstitial on the next
    // frame.
    b.set(m, true);
    setAdsOff(false);
    EXPECT_EQ(opened(5), 0);
    // Idle again: it comes, once; busy again: it goes.
    b.set(m, false);
    EXPECT_EQ(opened(1), 1);
    b.set(m, true);
    frame();
    EXPECT_EQ(panel(), nullptr);
    b.set(m, false);
    // An interstitial cut short by play still counts as this machine's one, so being idle again
    // brings no other. The next round reloads the scene and may have its own.
    EXPECT_EQ(opened(10), 0);
  }
}

TEST_F(HouseAds, WithNoAdsThereIsNoBannerNoSwitchAndNoInterstitial) {
  // Replaces the engine that SetUp started with promotions.
  start(false);
  open("Lobby");
  EXPECT_EQ(find("BannerButton"), nullptr);
  EXPECT_EQ(find("PromotionsToggle"), nullptr);
  for (const auto& [machine, card] : cardOfMachine()) {
    ASSERT_TRUE(engine->scenes().loadNow(machine));
    EXPECT_EQ(opened(30), 0);
  }
}

TEST_F(HouseAds, WithPromotionsOffThereIsNoBannerAndNoInterstitial) {
  setAdsOff(true);
  open("Lobby");
  // Only hidden is required here, whereas the run without ads has no banner node at all: the lobby
  // switch can bring this one back without a reload.
  EXPECT_FALSE(shown("BannerButton"));
  EXPECT_FALSE(ui.clickByName(scene(), "BannerButton"));
  for (const auto& [machine, card] : cardOfMachine()) {
    ASSERT_TRUE(engine->scenes().loadNow(machine));
    EXPECT_EQ(opened(30), 0);
  }
}

TEST_F(HouseAds, TheLobbySwitchTurnsPromotionsOffAndOnAtOnceAndKeepsTheChoice) {
  open("Lobby");
  auto* toggle = find("PromotionsToggle")->get<platform::ui::Toggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isOn());
  ASSERT_TRUE(ui.clickByName(scene(), "PromotionsToggle"));
  frame();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(shown("BannerButton"));
  // The live setting and the saved copy are checked apart, so a choice that was set but never
  // saved would fail.
  EXPECT_EQ(settings->getInt(game::kAdsOffKey), 1);
  EXPECT_EQ(savedInt(game::kAdsOffKey), 1);

  // Kept for the next visit: the switch shows off, the machines show nothing.
  open("Game");
  EXPECT_EQ(panel(), nullptr);
  open("Lobby");
  // Looked up again because the earlier pointer belonged to the previous lobby's node.
  toggle = find("PromotionsToggle")->get<platform::ui::Toggle>();
  EXPECT_FALSE(toggle->isOn());
  ASSERT_TRUE(ui.clickByName(scene(), "PromotionsToggle"));
  frame();
  EXPECT_TRUE(shown("BannerButton"));
  EXPECT_EQ(savedInt(game::kAdsOffKey), 0);
}

TEST_F(HouseAds, TurningPromotionsOffClosesAnOpenInterstitial) {
  open("Game");
  ASSERT_NE(panel(), nullptr);
  setAdsOff(true);
  frame();
  EXPECT_EQ(panel(), nullptr);
}

}  // namespace
