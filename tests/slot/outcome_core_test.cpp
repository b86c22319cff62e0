#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "evaluation/window_rules.h"
#include "platform/random.h"
#include "slot/outcome_core.h"
#include "support/plain_symbols.h"
#include "support/slot_fixture.h"

namespace {

using game::LandingEvent;
using game::LandingState;
using game::SpinPermissions;
using game::SymbolRules;
using game::Window;
using Kind = LandingEvent::Kind;

// The machine's spins, played frame by frame in its scene, against the plain rules fed from
// an engine seeded the same: the windows, the lines and the balance agree, whatever the
// cosmetic draws do meanwhile.
class OutcomeAgreement : public testing_support::SlotFixture {
 public:
  void SetUp() override {}

  struct Case {
    const char* scene;
    int32_t totalSpin;       // which permission table
    int32_t freeSpins;       // a series running ...
    const char* mystery;     // ... with this mystery symbol, or none
  };
};

TEST_F(OutcomeAgreement, EveryMachinesSpinsLandAndPayAsThePlainRulesSay) {
  const Case cases[] = {
      {"Game", 0, 0, nullptr},    {"Game", 150, 0, nullptr},  {"Game", -1, 0, nullptr},
      {"Game", 150, 6, "bell"},   {"Game2", 0, 0, nullptr},   {"Game2", 150, 3, "eye"},
      {"Game3", 0, 0, nullptr},   {"Game3", 150, 8, "crab"},
  };
  int anticipated = 0, filled = 0;
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(std::string(c.scene) + " spin count " + std::to_string(c.totalSpin) + " seed " +
                   std::to_string(seed));
      open(c.scene);
      m->money = 1e12;  // every spin can pay its stake
      m->totalSpin = c.totalSpin;
      m->totalFreeSpins = c.freeSpins;
      m->indexRandom = c.mystery ? symbol(c.mystery) : -1;
      const SymbolRules rules = SymbolRules::of(m->payTable->settingPays);
      const game::SpinState state{m->totalSpin, m->timeCounter, m->totalFreeSpins, m->indexRandom};
      engine->seed(seed);
      platform::Random mirror(seed);
      const game::ShapedSpin expected = game::shapeSpin(state, rules, mirror);
      const double before = m->money;
      const int32_t evaluations = m->evaluations;
      m->Spin();
      // Cosmetic draws between frames move nothing.
      for (int f = 0; f < 60 * 9 && m->evaluations == evaluations; ++f) {
        (void)engine->cosmeticRandom().value();
        frame();
      }
      ASSERT_EQ(m->evaluations, evaluations + 1);
      EXPECT_EQ(m->window(), expected.window);
      EXPECT_EQ(m->keepCheck, expected.fill.keepCheck);
      const game::WindowEvaluation e =
          game::evaluateWindow(expected.window, m->lanes, expected.fill.keepCheck, m->indexRandom, rules);
      std::vector<int32_t> lines;
      for (const auto& w : e.wins) lines.push_back(w.line);
      EXPECT_EQ(m->bingoList, lines);
      const game::SpinPay pay = game::spinPay(e, m->bet, m->totalBet, c.freeSpins);
      EXPECT_DOUBLE_EQ(m->money, before - pay.stake + pay.shownWin());
      EXPECT_EQ(mirror.scriptedLeft(), 0u);
      for (const auto& reel : expected.events)
        anticipated += std::count_if(reel.begin(), reel.end(), [](const LandingEvent& ev) {
          return ev.kind == Kind::Anticipation;
        });
      filled += expected.fill.keepCheck;
    }
  }
  // The cases reach the rolls that run on and the mystery fill, not only plain spins.
  EXPECT_GT(anticipated, 0);
  EXPECT_GT(filled, 0);
}

// The plain rules on symbols laid out as the machine "Game" lists them, draws scripted.
class PlainRules : public ::testing::Test, public testing_support::PlainSymbols {
 public:
  SymbolRules rules = PlainSymbols::make();
  platform::Random random{1};

  LandingState spin(SpinPermissions p, int32_t mystery = -1) { return LandingState::begin(p, mystery); }
};

TEST_F(PlainRules, SymbolDrawsAndTheFewestPayingMatches) {
  // The normal draw picks among the normal symbols in list order, the specials left out:
  // the ninth normal symbol is the thirteenth of the list.
  random.script({0, 7, 8});
  EXPECT_EQ(game::randomType(rules, random), A);
  EXPECT_EQ(game::randomType(rules, random), H);
  EXPECT_EQ(game::randomType(rules, random), Z);
  // A strip cell of an outer reel never draws the last symbol; an inner one may.
  platform::Random seeded(5);
  bool innerLast = false;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_LT(game::drawStripCell(i % 2 ? 0 : 4, 13, seeded), 12);
    innerLast |= game::drawStripCell(2, 13, seeded) == 12;
  }
  EXPECT_TRUE(innerLast);
  EXPECT_EQ(game::getColumn(rules, A), 3);
  EXPECT_EQ(game::getColumn(rules, B), 2);
  EXPECT_EQ(game::getColumn(rules, 13), 3);
  EXPECT_EQ(game::getColumn(rules, -1), 3);
  rules.pays[C] = {0, 0, 0, 0, 0};
  EXPECT_EQ(game::getColumn(rules, C), 3);
}

TEST_F(PlainRules, LandingRulesRewriteOnlyTheLandingReel) {
  struct Case {
    const char* what;
    SpinPermissions p;
    std::vector<std::array<int32_t, 3>> earlier;  // reels landed before, as they stand
    std::array<int32_t, 3> cells;                  // the landing reel
    std::vector<double> draws;                     // what the re-draws return
    std::array<int32_t, 3> expect;
    int32_t mystery = -1;                          // a free spin's mystery symbol
  };
  const Case cases[] = {
      {"a second scatter on a reel is re-drawn", {.allowScatter = true, .allowWin = true}, {}, {S, A, S}, {2}, {S, A, C}},
      {"a wild goes to the middle row", {.allowWild = true, .allowWin = true}, {}, {W, A, W}, {1, 3}, {B, W, D}},
      {"no wild on the first reels of a spin that may not win", {}, {}, {A, W, B}, {4}, {A, E, B}},
      {"the second reel avoids every symbol of the first", {}, {{A, B, C}}, {A, B, C}, {0, 1, 5}, {D, E, Z}},
      {"with a mystery symbol the second reel lands as it rolled in", {}, {{A, B, C}}, {A, B, C}, {}, {A, B, C}, G},
      {"an Other symbol needs its permission", {.allowWin = true}, {}, {O, A, B}, {6}, {G, A, B}},
      {"a third bonus needs its permission", {.allowWin = true}, {{X, A, B}, {X, C, D}}, {A, X, X}, {0, 1}, {A, A, B}},
      {"a second scatter needs a permission", {.allowWin = true}, {{S, A, B}}, {C, S, D}, {3}, {C, D, D}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LandingState state = spin(c.p, c.mystery);
    int32_t column = 0;
    for (const auto& reel : c.earlier) {
      state.result.insert(state.result.end(), reel.begin(), reel.end());
      ++column;
    }
    random.script(c.draws);
    const auto out = game::changeResult(column, c.cells, state, rules, random);
    EXPECT_EQ(out.cells, c.expect);
    EXPECT_EQ(random.scriptedLeft(), 0u) << "draws left unused";
    // The earlier reels stand as they landed; this reel follows them in the result.
    ASSERT_EQ(state.result.size(), 3 * c.earlier.size() + 3);
    for (size_t r = 0; r < c.earlier.size(); ++r)
      EXPECT_TRUE(std::equal(c.earlier[r].begin(), c.earlier[r].end(), state.result.begin() + 3 * static_cast<long>(r)));
    EXPECT_TRUE(std::equal(out.cells.begin(), out.cells.end(), state.result.end() - 3));
  }
}

TEST_F(PlainRules, ScattersSoundInTurnAndTwoSetTheLaterReelsRollingOn) {
  LandingState state = spin({.allowScatter = true, .allowWin = true});
  const auto first = game::changeResult(0, {S, A, B}, state, rules, random);
  EXPECT_EQ(first.events, (std::vector<LandingEvent>{{Kind::ScatterSound, 0}}));
  const auto second = game::changeResult(1, {A, B, S}, state, rules, random);
  EXPECT_EQ(second.events, (std::vector<LandingEvent>{{Kind::ScatterSound, 1}, {Kind::Anticipation, 2}}));
  // Two scatters have sounded: the next reel keeps the later reels rolling from its first cell.
  const auto third = game::changeResult(2, {C, S, D}, state, rules, random);
  EXPECT_EQ(third.events, (std::vector<LandingEvent>{{Kind::Anticipation, 2}, {Kind::ScatterSound, 2}}));
  EXPECT_EQ(state.sScatter, 3);
  // The first Other of the spin may stay, a second never.
  LandingState others = spin({.allowOther = true, .allowWin = true});
  EXPECT_EQ(game::changeResult(0, {O, A, B}, others, rules, random).cells[0], O);
  random.script({2});
  EXPECT_EQ(game::changeResult(1, {O, A, B}, others, rules, random).cells[0], C);
  EXPECT_EQ(others.sOther, 2);
}

TEST_F(PlainRules, TheMysterySymbolFillsTheReelsItStandsOnWhenEnoughDo) {
  struct Case {
    const char* what;
    Window window;
    int32_t mystery;
    bool keepCheck, award;
    size_t cells;
  };
  const Case cases[] = {
      {"three reels of a symbol paying from three",
       {{{G, A, B}, {A, B, C}, {B, G, C}, {C, A, G}, {A, B, C}}}, G, true, false, 6},
      {"two reels are too few", {{{G, A, B}, {A, B, C}, {B, G, C}, {C, A, D}, {A, B, C}}}, G, false, false, 0},
      {"two reels of a symbol paying from two", {{{B, A, C}, {A, C, C}, {A, B, C}, {C, A, D}, {A, C, C}}}, B, true, false, 4},
      {"three scatters award the next ten spins first",
       {{{G, S, B}, {A, B, C}, {B, G, S}, {C, S, G}, {A, B, C}}}, G, true, true, 6},
      {"no mystery symbol", {{{G, A, B}, {G, B, C}, {G, G, C}, {G, A, G}, {A, B, C}}}, -1, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const game::MysteryFill fill = game::mysteryFill(c.window, c.mystery, rules);
    EXPECT_EQ(fill.keepCheck, c.keepCheck);
    EXPECT_EQ(fill.award, c.award);
    EXPECT_EQ(fill.cells.size(), c.cells);
    const Window after = game::applyFill(c.window, fill, c.mystery);
    for (size_t reel = 0; reel < 5; ++reel) {
      const auto& was = c.window[reel];
      const bool shows = std::find(was.begin(), was.end(), c.mystery) != was.end();
      for (size_t row = 0; row < 3; ++row)
        EXPECT_EQ(after[reel][row], c.keepCheck && shows ? c.mystery : was[row]) << reel << "," << row;
    }
  }
  // Cells turn reel by reel, rows top to bottom.
  const auto fill = game::mysteryFill(cases[0].window, G, rules);
  const std::vector<std::array<int32_t, 2>> order{{0, 1}, {0, 2}, {2, 0}, {2, 2}, {3, 0}, {3, 1}};
  EXPECT_EQ(fill.cells, order);
}

}  // namespace
