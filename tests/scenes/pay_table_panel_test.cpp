/*
 * Opens the pay table in the machines' scenes and checks its contents, its paging and when it may
 * be opened. Contents are compared with the machine's data file, read separately from the running
 * game, so an error in carrying the data over shows up. Paging and opening are driven by pressing
 * the panel's buttons by name, with a frame after each press. The panel and the machine exclude
 * each other: an open panel keeps spins out, and a busy machine keeps the panel shut.
 */
#include <gtest/gtest.h>

#include <string>

#include "evaluation/pay_table_screens.h"
#include "platform/ui/input.h"
#include "platform/scene/node.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "scenes/pay_table_panel.h"
#include "slot/machine_data.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "scene_checks.h"
#include "support/screen_rows.h"
#include "support/slot_fixture.h"

namespace {

using game::ItemBonus;
using game::ItemLine;
using game::ItemPay;
using game::ItemRule;
using game::PayTable;
using platform::Node;
using testing_support::rowsBeside;
using testing_support::rowText;
namespace ui = platform::ui;

// The pay table panel of each shipped machine, opened from its slot scene.
class PayTablePanel : public testing_support::SlotFixture {
 public:
  ui::UiSystem ui;
  void SetUp() override {}  // each test opens the machine it needs

  game::PayTablePages& pages() {
    return *scene().root().findDescendant("PayTablePanel")->get<game::PayTablePages>();
  }
  // Tells whether the press reached the button; a hidden or covered one gives false. The frame
  // runs either way, so callers see the effect of the press at once.
  bool click(const char* name) {
    const bool ok = ui.clickByName(scene(), name);
    frame();
    return ok;
  }
  bool interactable(const char* name) {
    return scene().root().findDescendant(name)->get<ui::Button>()->interactable();
  }
  // Loads the file afresh from the assets in use, which gives the tests an expectation that does
  // not come from the open scene.
  game::MachineData data(const std::string& machine) {
    const auto assets = services().resources.root();
    return game::loadMachineData(assets / "machines" / (machine + ".json"), assets);
  }
};

const std::vector<std::string> kMachines = scenes_test::machineScenes();

TEST_F(PayTablePanel, EveryMachineShowsItsOwnFeaturesPaysAndRules) {
  for (const std::string& machine : kMachines) {
    SCOPED_TRACE(machine);
    open(machine);
    const game::MachineData d = data(machine);
    PayTable& table = *m->payTable;
    const auto pays = rowsBeside<ItemPay>(*table.itemPay);
    // Rows, file symbols and settingPays are matched by index below, so a wrong count has to stop
    // the test first.
    ASSERT_EQ(pays.size(), d.symbols.size());
    for (size_t i = 0; i < pays.size(); ++i) {
      const game::PayTexts t = game::payTexts(d.symbols[i].pays);
      EXPECT_EQ(rowText(*pays[i], "Counts"), t.counts) << d.symbols[i].name;
      EXPECT_EQ(rowText(*pays[i], "Values"), t.values) << d.symbols[i].name;
      EXPECT_EQ(pays[i]->find("Picture")->get<ui::UiImage>()->picture, table.settingPays[i].sprite);
    }
    const auto features = rowsBeside<ItemBonus>(*table.itemBonus);
    ASSERT_EQ(features.size(), d.features.size());
    for (size_t i = 0; i < features.size(); ++i)
      EXPECT_EQ(rowText(*features[i], "Description"), d.features[i].description);
    const auto rules = rowsBeside<ItemRule>(*table.itemRule);
    ASSERT_EQ(rules.size(), d.rules.size());
    for (size_t i = 0; i < rules.size(); ++i) EXPECT_EQ(rowText(*rules[i], "Description"), d.rules[i].description);
    // The number of lines is the same for every machine, so it is a constant here and not taken
    // from the file.
    EXPECT_EQ(rowsBeside<ItemLine>(*table.itemLine).size(), 9u);
  }
}

TEST_F(PayTablePanel, TheSevenPaysItsMultipliersAndTheScatterHasNoRowWhenThePaysShow) {
  open("Game");
  const auto pays = rowsBeside<ItemPay>(*m->payTable->itemPay);
  // Pay rows stand in symbol order, so a symbol's index picks its row.
  Node& seven = *pays[static_cast<size_t>(symbol("seven"))];
  // Counts and values are two columns of text with a line for each pay, so their lines must pair
  // up: 3 pays 50, 4 pays 200, 5 pays 2000.
  EXPECT_EQ(rowText(seven, "Counts"), "3:\n4:\n5:\n");
  EXPECT_EQ(rowText(seven, "Values"), "50\n200\n2000\n");
  ASSERT_TRUE(click("InfoButton"));
  // Two steps on from the first page: FEATURES, PAYLINES, PAYS.
  ASSERT_TRUE(click("PayNextButton"));
  ASSERT_TRUE(click("PayNextButton"));
  EXPECT_EQ(label("PayTitle"), "PAYS");
  // These rows exist but are switched off. That can be told only while the PAYS page shows,
  // because on a hidden page every row is inactive in the hierarchy.
  for (const char* name : {"scatter", "bonus", "other"})
    EXPECT_FALSE(pays[static_cast<size_t>(symbol(name))]->activeInHierarchy()) << name;
  for (const char* name : {"cherry", "wild", "seven"})
    EXPECT_TRUE(pays[static_cast<size_t>(symbol(name))]->activeInHierarchy()) << name;
}

TEST_F(PayTablePanel, ThePagesWrapRoundBothWaysAndOpeningStartsOnTheFirst) {
  open("Game2");
  ASSERT_TRUE(click("InfoButton"));
  EXPECT_TRUE(pages().isOpen());
  EXPECT_EQ(label("PayTitle"), "FEATURES");
  EXPECT_EQ(label("PayPageLabel"), "1 / 4");
  ASSERT_TRUE(click("PayPrevButton"));  // back from the first page: the last
  EXPECT_EQ(label("PayTitle"), "RULES");
  EXPECT_EQ(label("PayPageLabel"), "4 / 4");
  ASSERT_TRUE(click("PayNextButton"));  // on from the last page: the first
  EXPECT_EQ(pages().page(), 0);
  // The walk starts on FEATURES, so the list begins with the second page and ends back on the
  // first.
  const char* titles[] = {"PAYLINES", "PAYS", "RULES", "FEATURES"};
  for (const char* t : titles) {
    ASSERT_TRUE(click("PayNextButton"));
    EXPECT_EQ(label("PayTitle"), t);
  }
  // Only the page on show is live.
  EXPECT_TRUE(scene().root().findDescendant("PayFeaturesPage")->activeSelf());
  EXPECT_FALSE(scene().root().findDescendant("PayPaysPage")->activeSelf());
  // Moves off the first page before closing; otherwise reopening on FEATURES would prove nothing.
  ASSERT_TRUE(click("PayNextButton"));
  ASSERT_TRUE(click("PayCloseButton"));
  EXPECT_FALSE(pages().isOpen());
  // The panel counts as closed at once, but what is visible is checked only after half a second.
  advance(0.5);
  EXPECT_TRUE(m->mainGame->visible());
  EXPECT_FALSE(scene().root().findDescendant("PayTablePanel")->visible());
  ASSERT_TRUE(click("InfoButton"));
  EXPECT_EQ(label("PayTitle"), "FEATURES");
}

TEST_F(PayTablePanel, OpeningHidesTheMachineAndTheButtonsOnlyShowWhileOpen) {
  open("Game3");
  EXPECT_FALSE(click("PayNextButton"));  // a closed panel is not pressed
  ASSERT_TRUE(click("InfoButton"));
  advance(0.5);
  EXPECT_FALSE(m->mainGame->visible());
  EXPECT_TRUE(scene().root().findDescendant("PayTablePanel")->visible());
  // The machine is out of reach behind the panel, by the button and by the key.
  EXPECT_FALSE(click("SpinButton"));
  // The same key starts a spin once the panel is closed, as the end of this test shows, so a count
  // of 0 here means that the panel held it back.
  engine->input().push({platform::InputEvent::Kind::KeyDown, {}, 0, platform::Key::Space, ""});
  frame();
  EXPECT_EQ(m->totalSpin, 0);
  ASSERT_TRUE(click("PayCloseButton"));
  advance(0.5);
  engine->input().push({platform::InputEvent::Kind::KeyDown, {}, 0, platform::Key::Space, ""});
  frame();
  EXPECT_EQ(m->totalSpin, 1);
}

TEST_F(PayTablePanel, TheInfoButtonWaitsForAnIdleMachine) {
  open("Game");
  EXPECT_TRUE(interactable("InfoButton"));
  scriptSpin(0.5f, symbol("cherry"));
  m->DoSpin();
  frame();
  EXPECT_FALSE(interactable("InfoButton"));  // the reels roll
  EXPECT_NE(game::payTableRefusal(*m), nullptr);
  advance(4);
  EXPECT_TRUE(interactable("InfoButton"));
  m->ToggleAuto();  // auto play goes on by itself: it must not run unseen behind the pages
  frame();
  EXPECT_FALSE(interactable("InfoButton"));
  // Calls Open directly, past the disabled button, to show that the panel refuses by itself as
  // well.
  pages().Open();
  EXPECT_FALSE(pages().isOpen());
  m->ToggleAuto();
  // Turning auto play off does not end a spin already under way, so the reels get time to stop.
  advance(5);
  EXPECT_TRUE(interactable("InfoButton"));
  // Free spins restart play by themselves too.
  m->totalFreeSpins = 3;
  // The button follows the machine's state frame by frame, so the new count of free spins shows
  // only after this.
  frame();
  EXPECT_FALSE(interactable("InfoButton"));
}

}  // namespace
