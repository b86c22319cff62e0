#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/ui/label.h"
#include "scenes/scenes.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"
#include "support/engine_fixture.h"

namespace testing_support {

// A real slot scene built from the shipped machine data, started and idle.
class SlotFixture : public EngineFixture {
 public:
  game::SlotMachine* m = nullptr;

  void SetUp() override { open("Game"); }

  void open(const std::string& scene) {
    game::registerScenes(engine->scenes());
    engine->scenes().loadNow(scene);
    frame();  // starts the machine
    m = game::SlotMachine::Instance;
    ASSERT_NE(m, nullptr);
  }

  // Symbol indices of the machine "Game" by name.
  int32_t symbol(const std::string& name) const {
    const auto& pays = m->payTable->settingPays;
    for (size_t i = 0; i < pays.size(); ++i)
      if (pays[i].name == name) return static_cast<int32_t>(i);
    ADD_FAILURE() << "no symbol " << name;
    return -1;
  }

  // Every later draw returns `symbol`, after the permission draw `v`: with v = 0.5 a new
  // player's spin may not win on lines and lands plain, whatever the scene drew as it opened.
  void scriptSpin(float v, int32_t symbol) {
    std::vector<double> values{v};
    values.insert(values.end(), 5000, symbol);
    engine->random().script(values);
  }

  game::Tile* cell(int reel, int row) const {
    return m->lineList[static_cast<size_t>(reel)]->items[static_cast<size_t>(2 + row)];
  }
  std::array<game::Tile*, 3> reel(int c) const { return {cell(c, 0), cell(c, 1), cell(c, 2)}; }
  void setReel(int c, std::array<int32_t, 3> rows) {
    for (int r = 0; r < 3; ++r) cell(c, r)->SetTileType(rows[static_cast<size_t>(r)]);
  }
  // Rows of the window given as reels of three symbols.
  void setWindow(const std::array<std::array<int32_t, 3>, 5>& w) {
    for (int c = 0; c < 5; ++c) setReel(c, w[static_cast<size_t>(c)]);
  }

  std::string label(const std::string& name) {
    platform::Node* n = scene().root().findDescendant(name);
    auto* l = n ? n->get<platform::ui::Label>() : nullptr;
    return l ? l->text() : "<no label " + name + ">";
  }
};

// The machine "Game" with its symbols by letter and the windows evaluation tests use.
class WindowFixture : public SlotFixture {
 public:
  using Window = std::array<std::array<int32_t, 3>, 5>;
  // Six normals (A pays 5, 15 and 50 for 3, 4 and 5), scatter, wild, bonus and other.
  int32_t A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, S = 0, W = 0, X = 0, O = 0;

  void SetUp() override {
    SlotFixture::SetUp();
    A = symbol("cherry");
    B = symbol("lemon");
    C = symbol("orange");
    D = symbol("plum");
    E = symbol("grapes");
    F = symbol("watermelon");
    S = symbol("scatter");
    W = symbol("wild");
    X = symbol("bonus");
    O = symbol("other");
  }
  // No two neighbouring reels share a symbol on any line.
  Window noWin() const { return {{{B, A, C}, {C, D, B}, {D, A, D}, {E, E, E}, {F, F, F}}}; }
  // Only the middle line wins: three cherries.
  Window middleWin() const { return {{{B, A, C}, {C, A, B}, {D, A, D}, {E, E, E}, {F, F, F}}}; }
  // Three scatters where no line needs them.
  Window withScatters(Window w) const {
    w[3][0] = S;
    w[4][2] = S;
    w[3][2] = S;
    return w;
  }
  void evaluate(const Window& w) {
    setWindow(w);
    m->FindMatch(0, 2);
  }
};

}  // namespace testing_support
