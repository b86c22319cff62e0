/*
 * Loads the lobby and checks its cards, its row of machines, its preloading and its keys. The base
 * fixture registers the scenes and loads the lobby, and its tests press buttons by name through a
 * UiSystem. The list fixture builds on it: it clears whatever could cover the cards, then connects
 * the engine's input to that UiSystem, so that pushed pointer events take the same path as a
 * player's. One card table serves as the expected result for order, art, names and target scenes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/input.h"
#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "scene_checks.h"
#include "scenes/scenes.h"
#include "shell/load_resources.h"
#include "shell/ads/ads_switch.h"
#include "shell/lobby_manager.h"
#include "shell/snap_scroll.h"
#include "support/engine_fixture.h"

namespace {

class Lobby : public testing_support::EngineFixture {
 protected:
  platform::ui::UiSystem ui;

  void SetUp() override {
    soundBackend->registerClip("button_click", 0.2);
    game::registerScenes(engine->scenes());
    ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
  }

  // Throws instead of returning null, so a renamed node fails the test with its name in the
  // message and callers can use the reference without a check.
  platform::Node& node(const std::string& name) {
    platform::Node* n = scene().root().findDescendant(name);
    if (!n) throw std::runtime_error("no node " + name);
    return *n;
  }
};

TEST_F(Lobby, TheLobbyAndEveryMachineAreRegistered) {
  EXPECT_EQ(engine->scenes().sceneNames(),
            (std::vector<std::string>{"Game", "Game2", "Game3", "Game4", "Lobby"}));
}

// What one card must show and do: the node name to press, the label's text, the stem of its
// picture and the name of the scene it opens.
struct Card {
  const char* button;
  const char* title;
  const char* art;
  const char* opens;
};
// The rows stand in the order of the cards in the list, because the list tests index this table
// with SnapScroll::Selected. The card number is not the scene number: index 2 is Machine3Button,
// which opens "Game".
constexpr Card kCards[] = {
    {"Machine1Button", "Pharaoh's Gold", "card_game2", "Game2"},
    {"Machine2Button", "Ocean Riches", "card_game3", "Game3"},
    {"Machine3Button", "Fruit Fiesta", "card_game", "Game"},
    {"Machine4Button", "LUCKY DRAGON", "lobby_card", "Game4"},
};

TEST_F(Lobby, EachCardShowsItsMachinesArtAndName) {
  for (const Card& c : kCards) {
    SCOPED_TRACE(c.button);
    platform::Node& card = node(c.button);
    EXPECT_EQ(scenes_test::pictureStem(card), c.art);
    auto* name = card.getInChildren<platform::ui::Label>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), c.title);
  }
}

TEST_F(Lobby, ClickingACardPlaysTheClickAndOpensItsMachine) {
  for (const Card& c : kCards) {
    SCOPED_TRACE(c.button);
    // The previous round ended in a machine's scene, so the lobby has to be loaded again before
    // the next card can be pressed.
    ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
    // Takes away the sounds played so far, so that the comparison after the click sees the click's
    // own sound and nothing older.
    services().sound.takePlayed();
    ASSERT_TRUE(ui.clickByName(scene(), c.button));
    EXPECT_EQ(services().sound.takePlayed(), std::vector<std::string>{"button_click"});
    frame();
    EXPECT_EQ(scene().name(), c.opens);
  }
}

// The machine list: the cards in a snapping row that centres the chosen card.
class LobbyList : public Lobby {
 protected:
  static constexpr float kListY = 366;  // canvas y of the row's middle
  game::SnapScroll* list = nullptr;

  void SetUp() override {
    Lobby::SetUp();
    // Promotions off, so that no interstitial covers the cards.
    settings->setInt(game::kAdsOffKey, 1);
    // Lobby::SetUp loaded the scene before the setting was changed, so it is loaded once more with
    // the setting in place.
    ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
    // The daily calendar opens by itself while a reward waits: closed, it uncovers the cards.
    frame();
    // The click reports false when there is no calendar to close, and then no time is spent
    // waiting for it to go.
    if (ui.clickByName(scene(), "DailyCloseButton")) advance(1);
    // Hands the engine's input to the UiSystem at each step. Pointer events pushed by the tests
    // depend on this hook, whereas clickByName works without it.
    engine->beforeStep = [this](platform::Scene& s) { ui.handle(s, engine->input()); };
    list = node("Machines").get<game::SnapScroll>();
    ASSERT_NE(list, nullptr);
  }
  // The screen runs from 0 to 1280 across, so a centred card gives 640 here.
  float centreX(const std::string& name) {
    const platform::Rect r = platform::ui::spaceOf(node(name)).bounds();
    return r.x + r.w / 2;
  }
  // Each event gets a frame of its own, so a press, its moves and its release are seen one after
  // another, as in real play.
  void push(platform::InputEvent e) {
    engine->input().push(std::move(e));
    frame();
  }
  void pointer(platform::InputEvent::Kind kind, platform::Vec2 at) {
    platform::InputEvent e;
    e.kind = kind;
    e.position = at;
    push(e);
  }
  void key(platform::Key k) {
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::KeyDown;
    e.key = k;
    push(e);
  }
};

TEST_F(LobbyList, TheCardsSitInTheListInOrderWithTheMiddleOneChosen) {
  EXPECT_EQ(list->styleList, game::SnapScroll::StyleList::Horizontal);
  // Stops the test on a wrong count, since the loop below uses one index for both the list and the
  // card table.
  ASSERT_EQ(list->lstObj.size(), std::size(kCards));
  for (size_t i = 0; i < std::size(kCards); ++i) EXPECT_EQ(list->lstObj[i]->name(), kCards[i].button);
  // Gives the row time to settle before positions and scales are measured.
  advance(1);
  // Of four cards, the third (index 4 / 2) is in the middle.
  EXPECT_EQ(list->Selected, 2);
  EXPECT_NEAR(centreX("Machine3Button"), 640, 0.5f);
  EXPECT_GT(node("Machine3Button").localScale().x, 1.0f);
  // The neighbours rest smaller on either side, whole on the screen.
  for (const char* side : {"Machine2Button", "Machine4Button"}) {
    SCOPED_TRACE(side);
    EXPECT_LT(node(side).localScale().x, 0.85f);
    const platform::Rect r = platform::ui::spaceOf(node(side)).bounds();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, 1280);
  }
  // Starts at 1 and compares each card with the one before it, which proves strict left to right
  // order for the whole row.
  for (size_t i = 1; i < std::size(kCards); ++i)
    EXPECT_LT(centreX(kCards[i - 1].button), centreX(kCards[i].button)) << kCards[i].button;
}

TEST_F(LobbyList, ArrowKeysMoveTheChoiceOneCardAtATimeAndStopAtTheEnds) {
  struct Step {
    platform::Key key;
    int selected;
    const char* centred;
  };
  // The list starts at index 2. The first Right reaches 3 and the second stays there; three Lefts
  // then lead to 0 and the fourth stays, so both ends are tried once too often.
  const Step steps[] = {{platform::Key::Right, 3, "Machine4Button"},
                        {platform::Key::Right, 3, "Machine4Button"},
                        {platform::Key::Left, 2, "Machine3Button"},
                        {platform::Key::Left, 1, "Machine2Button"},
                        {platform::Key::Left, 0, "Machine1Button"},
                        {platform::Key::Left, 0, "Machine1Button"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.centred);
    key(s.key);
    advance(2);
    EXPECT_EQ(list->Selected, s.selected);
    EXPECT_NEAR(centreX(s.centred), 640, 0.5f);
  }
  // Pushing against the ends must neither open a machine nor leave the game.
  EXPECT_EQ(scene().name(), "Lobby");
  EXPECT_FALSE(services().app.quitRequested());
}

TEST_F(LobbyList, OneNotchOfTheWheelMovesOneCard) {
  // The wheel events below set no position of their own, so the pointer is first placed over the
  // row.
  pointer(platform::InputEvent::Kind::PointerMove, {640, kListY});
  struct Notch {
    float steps;
    int selected;
  };
  // Negative steps go to the right. From index 2, -1 gives 3 and another -1 is held at 3; +3 goes
  // three cards back to 0, and +1 is held at 0.
  for (const Notch n : {Notch{-1, 3}, Notch{-1, 3}, Notch{3, 0}, Notch{1, 0}}) {
    SCOPED_TRACE(n.steps);
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Wheel;
    e.wheel = n.steps;
    push(e);
    advance(2);
    EXPECT_EQ(list->Selected, n.selected);
    EXPECT_NEAR(centreX(kCards[n.selected].button), 640, 0.5f);
  }
}

TEST_F(LobbyList, DraggingTheRowChoosesACardWithoutOpeningIt) {
  services().sound.takePlayed();
  // The press starts on the middle card and travels 340 to the left before the release. That moves
  // the choice from 2 to 3, and the release must not count as a click on a card: no sound, no load
  // pending.
  pointer(platform::InputEvent::Kind::PointerDown, {640, kListY});
  pointer(platform::InputEvent::Kind::PointerMove, {500, kListY});
  pointer(platform::InputEvent::Kind::PointerMove, {300, kListY});
  pointer(platform::InputEvent::Kind::PointerUp, {300, kListY});
  advance(2);
  EXPECT_EQ(scene().name(), "Lobby");
  EXPECT_FALSE(engine->scenes().loadPending());
  EXPECT_EQ(services().sound.takePlayed(), std::vector<std::string>{});
  EXPECT_EQ(list->Selected, 3);
  EXPECT_NEAR(centreX("Machine4Button"), 640, 0.5f);
}

TEST_F(LobbyList, TappingASideCardOpensItsMachine) {
  advance(1);
  // Measured only after the row has settled, because the tap has to land where the side card
  // rests. Press and release share one point, so this is a tap and not a drag.
  const float x = centreX("Machine2Button");
  pointer(platform::InputEvent::Kind::PointerDown, {x, kListY});
  pointer(platform::InputEvent::Kind::PointerUp, {x, kListY});
  frame();
  EXPECT_EQ(scene().name(), "Game3");
}

TEST_F(Lobby, EveryPictureIsFound) {
  // Comparing with an empty list, instead of asking whether it is empty, makes a failure print the
  // pictures that are missing.
  EXPECT_EQ(scenes_test::missingPictures(scene()), std::vector<std::string>{});
}

TEST_F(Lobby, PreloadsTheInterfaceAndEveryMachinesArt) {
  auto* preload = scene().root().getInChildren<game::LoadResources>();
  ASSERT_NE(preload, nullptr);
  // The interface comes first, then the machines in the order of their cards, as in kCards.
  const std::vector<std::string> expected{"art/ui", "art/machines/Game2", "art/machines/Game3",
                                          "art/machines/Game", "art/machines/Game4"};
  EXPECT_EQ(preload->resourcePath, expected);
  for (const auto& loaded : preload->loaded()) {
    SCOPED_TRACE(loaded.path);
    // A path that yields no pictures would otherwise pass unnoticed, since the list of paths alone
    // would still match.
    EXPECT_GT(loaded.pictures, 0u);
  }
}

struct KeyCase {
  platform::Key key;
  bool quits;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << platform::keyName(c.key); }

// Lobby is not a parameterised fixture, so the parameter interface is mixed in here and the plain
// Lobby tests stay as they are.
class LobbyKeys : public Lobby, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LobbyKeys, OnlyTheBackKeyQuits) {
  platform::InputEvent e;
  e.kind = platform::InputEvent::Kind::KeyDown;
  e.key = GetParam().key;
  engine->input().push(e);
  frame();
  EXPECT_EQ(services().app.quitRequested(), GetParam().quits);
  EXPECT_FALSE(engine->scenes().loadPending());
  EXPECT_EQ(scene().name(), "Lobby");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LobbyKeys,
    ::testing::Values(KeyCase{platform::Key::Escape, true}, KeyCase{platform::Key::Space, false},
                      KeyCase{platform::Key::Enter, false},
                      KeyCase{platform::Key::Backspace, false},
                      KeyCase{platform::Key::Home, false}),
    [](const ::testing::TestParamInfo<KeyCase>& param) {
      // GoogleTest accepts only unique suffixes made of letters, digits and underscores, so a key
      // added above needs a keyName of that form.
      return std::string(platform::keyName(param.param.key));
    });

}  // namespace
