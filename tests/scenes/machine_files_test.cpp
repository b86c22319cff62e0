/*
 * Checks that a machine's data file alone decides what the player gets. One fixture adds a copied
 * file to a set of assets and plays the machine that results. The others follow single settings
 * from the file to the scene: a symbol's effect, down to the nodes under a cell, and the wheel's
 * colours, up to the faces on show. Scenes are built from the files when they are registered, so a
 * file has to be changed before registerScenes is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "scenes/cell_effects.h"
#include "scenes/scenes.h"
#include "slot/machine_data.h"
#include "slot/machine_list.h"
#include "support/machine_files.h"
#include "support/slot_fixture.h"

namespace {

using testing_support::MachineFiles;

// A machine is its data file and its art: a copy of a shipped file under a new scene name
// gets a lobby card, a scene and the whole game, with no code of its own.
class AddedMachine : public testing_support::SlotFixture {
 public:
  MachineFiles files;
  platform::ui::UiSystem ui;

  void SetUp() override {
    // The order matters: the copy is added, the assets are pointed at it, and only then are the
    // scenes registered, or Game5 would have neither a scene nor a card.
    files.addCopy("Game4", "Game5", 5);
    useAssets(files.root());
    soundBackend->registerClip("button_click", 0.2);
    game::registerScenes(engine->scenes());
  }
};

TEST_F(AddedMachine, GetsALobbyCardThatOpensItsOwnSceneWhichPlays) {
  ASSERT_TRUE(engine->scenes().hasScene("Game5"));
  ASSERT_TRUE(engine->scenes().loadNow("Lobby"));
  platform::Node* card = scene().root().findDescendant("Machine5Button");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getInChildren<platform::ui::Label>()->text(), "Copy of LUCKY DRAGON");
  ASSERT_TRUE(ui.clickByName(scene(), "Machine5Button"));
  frame();
  ASSERT_EQ(scene().name(), "Game5");
  frame();
  // The scene was reached by a click and not through the fixture's open, so the fixture's machine
  // pointer is set by hand; the calls below go through it.
  m = game::SlotMachine::Instance;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameID, "Game5Test");
  // The result is scripted before the spin starts. After the wait the machine must have counted
  // one spin and accept input again.
  scriptSpin(0.5f, symbol("fan"));
  m->DoSpin();
  advance(4);
  EXPECT_EQ(m->totalSpin, 1);
  EXPECT_TRUE(m->isInput);
}

TEST_F(AddedMachine, AFileThatNamesAnUnknownEffectStopsTheGameFromStarting) {
  platform::Json m5 = files.read("Game5.json");
  m5["symbols"][0]["effect"] = "smoke";
  files.write("Game5.json", m5);
  try {
    // SetUp registered the valid files without trouble; this second call reads the changed one and
    // has to throw.
    game::registerScenes(engine->scenes());
    // Reached only if nothing was thrown, which would otherwise let the test pass in silence.
    ADD_FAILURE() << "accepted";
  } catch (const game::MachineDataError& e) {
    EXPECT_STREQ(e.what(),
                 "Game5.json: symbol \"fan\" names the unknown effect \"smoke\"; the effects are \"glow\", \"sparkle\"");
  }
}

// The effects a file may name, each a template of its own name.
TEST(CellEffects, EveryNamedEffectHasItsTemplateAndNoOtherNameHasOne) {
  for (const std::string& name : game::cellEffectNames()) {
    SCOPED_TRACE(name);
    const platform::PrefabRef fx = game::cellEffect(name);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name, name);
  }
  // Names match exactly: a capital letter or a trailing space is enough to get null.
  for (const char* other : {"", "Glow", "smoke", "glow "}) EXPECT_EQ(game::cellEffect(other), nullptr) << other;
}

// Lucky Dragon's wild glows and its dragon pearl sparkles; its other symbols have no effect.
class SymbolEffect : public testing_support::SlotFixture {
 public:
  void SetUp() override { open("Game4"); }
  platform::Node& choice(int reel, int row) { return *cell(reel, row)->node().find("Choice"); }
  // Lists the nodes under a tile's Choice by name. A node marked for destruction can still be
  // among the children, so it is skipped; otherwise a replaced effect would be counted beside the
  // new one.
  std::vector<std::string> effectsIn(platform::Node& n) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n.childCount(); ++i)
      if (!n.child(i)->destroyPending()) out.push_back(n.child(i)->name());
    return out;
  }
};

TEST_F(SymbolEffect, TheDataFilesEffectReachesTheSymbolsFxSquare) {
  for (const game::SettingPay& pay : m->payTable->settingPays) {
    SCOPED_TRACE(pay.name);
    const std::string expected = pay.name == "wild" ? "glow" : pay.name == "dragon_pearl" ? "sparkle" : "";
    // A null fxSquare is read as the empty name, which is what symbols without an effect are
    // expected to give.
    EXPECT_EQ(pay.fxSquare ? pay.fxSquare->name : "", expected);
  }
}

TEST_F(SymbolEffect, ATileTakingTheSymbolCarriesItsEffectAndLosesItWithTheNextSymbol) {
  struct Step {
    const char* symbol;
    std::vector<std::string> effects;
  };
  // The order covers each kind of change: the same symbol again must not double its effect, wild
  // to dragon_pearl swaps it, fan removes it, and wild brings it back before coin clears it.
  const Step steps[] = {{"wild", {"glow"}},       {"wild", {"glow"}}, {"dragon_pearl", {"sparkle"}},
                        {"fan", {}},              {"wild", {"glow"}}, {"coin", {}}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.symbol);
    cell(2, 1)->SetTileType(symbol(s.symbol));
    // Checked at once and again after a frame, so the result may not depend on when old nodes are
    // really removed.
    EXPECT_EQ(effectsIn(choice(2, 1)), s.effects);
    frame();
    EXPECT_EQ(effectsIn(choice(2, 1)), s.effects);
  }
}

TEST_F(SymbolEffect, TheEffectPlaysWhileTheCellIsHighlighted) {
  cell(2, 1)->SetTileType(m->wildIndex);
  frame();
  platform::Node& glow = *choice(2, 1).find("glow");
  platform::Node& halo = *glow.find("Halo");
  EXPECT_FALSE(halo.activeInHierarchy());
  cell(2, 1)->ShowChoice(3);
  std::vector<float> sizes, alphas;
  // Samples the halo over 40 frames, since a swing shows only in the spread between the largest
  // and the smallest value, not in a single frame.
  for (int k = 0; k < 40; ++k) {
    frame();
    sizes.push_back(halo.localScale().x);
    alphas.push_back(halo.get<platform::ui::SpriteRenderer>()->color.a);
  }
  EXPECT_TRUE(halo.activeInHierarchy());
  // It breathes: its size and strength swing, within their bounds.
  EXPECT_GT(*std::max_element(sizes.begin(), sizes.end()) - *std::min_element(sizes.begin(), sizes.end()), 0.05f);
  EXPECT_GT(*std::max_element(alphas.begin(), alphas.end()) - *std::min_element(alphas.begin(), alphas.end()), 0.2f);
  for (float a : alphas) {
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 1.0f);
  }
}

// The reward wheel's faces in the colours of the machine's file, not of its scene's name.
class WheelFaces : public testing_support::SlotFixture {
 public:
  void SetUp() override {}
  // Opens the machine and returns its wheel's colours in child order. A scene without a "Sectors"
  // node gives an empty list, which the callers' comparisons then reject.
  std::vector<platform::Color> faces(const std::string& machine) {
    open(machine);
    std::vector<platform::Color> out;
    if (platform::Node* sectors = scene().root().findDescendant("Sectors"))
      for (size_t k = 0; k < sectors->childCount(); ++k)
        out.push_back(sectors->child(k)->get<platform::ui::UiImage>()->color);
    return out;
  }
};

TEST_F(WheelFaces, LuckyDragonsWheelIsRedAndGoldWithAJadeMiddleAndADarkTop) {
  // 88K, 1.88M, 188K, 888K, 288K, 8.88M, 388K, 2.88M: the small faces alternate among
  // themselves, whatever lies between.
  const auto hex = [](unsigned rgb) {
    // Splits 0xRRGGBB into channels from 0 to 1: for 0xb3121f red is 0xb3 = 179, so 179 / 255,
    // about 0.70. The colour is opaque.
    return platform::Color{static_cast<float>(rgb >> 16) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
                           static_cast<float>(rgb & 0xff) / 255, 1};
  };
  const platform::Color red = hex(0xb3121f), gold = hex(0xa8741a), jade = hex(0x127a4e), dark = hex(0x2a0a0c);
  // The small values 88K, 188K, 288K and 388K go red, gold, red, gold; 888K is jade, and the three
  // faces in the millions are dark.
  EXPECT_EQ(faces("Game4"), (std::vector<platform::Color>{red, dark, gold, jade, red, dark, gold, dark}));
}

TEST_F(WheelFaces, EveryWheelShowsOnlyItsOwnFilesColours) {
  int wheels = 0;
  for (const game::MachineData& d : game::loadMachineList(SLOTS_SOURCE_DIR "/assets")) {
    if (d.bonusGame != game::BonusGame::Wheel) continue;
    SCOPED_TRACE(d.scene);
    ++wheels;
    const game::WheelColours& c = d.wheelColours;
    const auto shown = faces(d.scene);
    ASSERT_EQ(shown.size(), d.wheel.size());
    // Every face must have one of the file's four colours, but only the two small ones are
    // required to appear.
    for (const platform::Color& face : shown)
      EXPECT_TRUE(face == c.small1 || face == c.small2 || face == c.middle || face == c.large);
    EXPECT_NE(std::count(shown.begin(), shown.end(), c.small1), 0);
    EXPECT_NE(std::count(shown.begin(), shown.end(), c.small2), 0);
  }
  // Without this count the test would pass even if no machine had a wheel and the loop skipped
  // them all.
  EXPECT_EQ(wheels, 3);
}

}  // namespace
