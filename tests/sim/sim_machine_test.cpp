/*
 * Scripts the random draws so that a spin lands a chosen window, then checks what the simulator
 * makes of it. spinDraws lists the values in the order a spin takes them, and playOnce plays one
 * paid spin with all it sets off and adds it to the figures. The scene comparison gives one script
 * to both the running game and a fresh SimMachine. The last test uses seeds instead, to show that
 * a run on several threads can be repeated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sim/sim_machine.h"
#include "app/sim/sim_report.h"
#include "app/sim/sim_run.h"
#include "platform/random.h"
#include "slot/machine_data.h"
#include "support/slot_fixture.h"

namespace {

using game::Window;

game::MachineData machine(const std::string& scene) {
  return game::loadMachineData(SLOTS_SOURCE_DIR "/assets/machines/" + scene + ".json", SLOTS_SOURCE_DIR "/assets");
}

// Returns the symbol's index in the machine's list, the number that windows are made of. An
// unknown name marks the test failed but goes on with -1, since the fatal form can't be used in a
// function that returns a value.
int32_t symbolOf(const game::MachineData& data, const std::string& name) {
  for (size_t i = 0; i < data.symbols.size(); ++i)
    if (data.symbols[i].name == name) return static_cast<int32_t>(i);
  ADD_FAILURE() << "no symbol " << name;
  return -1;
}

// The draws of one spin: its permission value, then each reel's three cells and the
// re-draws its landing rules make (given after the reel as `extra`).
std::vector<double> spinDraws(double v, const Window& cells, const std::vector<std::vector<double>>& extra = {}) {
  std::vector<double> values{v};
  for (size_t reel = 0; reel < cells.size(); ++reel) {
    values.insert(values.end(), cells[reel].begin(), cells[reel].end());
    // `extra` may be shorter than the window; reels past its end have no re-draws. With kRewrite
    // the list is the permission value, reel 0's cells, reel 1's cells, then 0, 1, 2, then the
    // other three reels: 1 + 15 + 3 = 19 values.
    if (reel < extra.size()) values.insert(values.end(), extra[reel].begin(), extra[reel].end());
  }
  return values;
}

// The order of the members matters, as they are initialised in the order declared: the rules and
// symbols are read from `data`, and `m` is built on `rules` and `random`.
class SimFigures : public ::testing::Test {
 public:
  game::MachineData data = machine("Game");
  sim::SimRules rules = sim::SimRules::of(data);
  int32_t A = symbolOf(data, "cherry"), B = symbolOf(data, "lemon"), C = symbolOf(data, "orange"),
          D = symbolOf(data, "plum"), E = symbolOf(data, "grapes"), F = symbolOf(data, "watermelon"),
          S = symbolOf(data, "scatter"), W = symbolOf(data, "wild"), X = symbolOf(data, "bonus"),
          O = symbolOf(data, "other");
  platform::Random random{5};
  // Bet step 0, nine lines and no spins played yet, which is what makes this a new player.
  sim::SimMachine m{rules, random, 0, 9, 0};
  sim::Figures f;

  // Counts are kept by symbol index, so the list needs a place for each symbol before the first
  // play.
  void SetUp() override { f.fiveOfAKind.assign(data.symbols.size(), 0); }
  double stake() const { return m.totalBet(); }
};

// A new player's v = 0.5 allows scatters, bonus symbols and Other but no line win, so reel 1
// is rewritten (three picks among the normal symbols reel 0 lacks) and no line pays.
constexpr double kFeatures = 0.5;
const std::vector<std::vector<double>> kRewrite{{}, {0, 1, 2}};

TEST_F(SimFigures, TwoScattersPayTwiceTheStakeWithinThePaidSpin) {
  random.script(spinDraws(kFeatures, {{{S, A, B}, {C, D, E}, {S, F, C}, {D, E, F}, {A, B, C}}}, kRewrite));
  const double won = sim::playOnce(m, f);
  // Nothing left over shows that the spin took as many draws as were scripted, so each value went
  // to the step it was meant for.
  EXPECT_EQ(random.scriptedLeft(), 0u);
  EXPECT_EQ(won, 2 * stake());
  EXPECT_EQ(f.paidSpins, 1u);
  EXPECT_EQ(f.freeSpins, 0u);
  EXPECT_EQ(f.twoScatters, 1u);
  EXPECT_EQ(f.scatterWins, 2 * stake());
  EXPECT_EQ(f.lineWins, 0);
  EXPECT_EQ(f.hits, 1u);
  // Returns are kept in stakes, not money: 2 x stake won / stake paid = 2.
  EXPECT_DOUBLE_EQ(f.returns.mean(), 2.0);
}

TEST_F(SimFigures, ThreeScattersPlayTheirSeriesWithinTheSamePlay) {
  // Only the paid spin is scripted. The free spins draw on past the script, so the checks below
  // hold for any length of series.
  random.script(spinDraws(kFeatures, {{{S, A, B}, {C, D, E}, {S, F, C}, {S, E, F}, {A, B, C}}}, kRewrite));
  const double won = sim::playOnce(m, f);
  EXPECT_EQ(f.paidSpins, 1u);
  EXPECT_EQ(f.series, 1u);
  EXPECT_GE(f.freeSpins, 10u);
  EXPECT_EQ(f.freeSpins % 10, 0u) << "every award is ten spins";
  // The first award is not a retrigger: 30 free spins would be one series and two retriggers.
  EXPECT_EQ(f.retriggers, f.freeSpins / 10 - 1);
  EXPECT_FALSE(m.inSeries());
  EXPECT_EQ(m.indexRandom(), -1) << "the series' end forgets its mystery symbol";
  EXPECT_EQ(f.stakes, stake()) << "free spins cost nothing";
  // The spin that starts the series adds nothing of its own; the whole win comes from the free
  // spins.
  EXPECT_DOUBLE_EQ(won, f.freeSpinWins);
  EXPECT_DOUBLE_EQ(f.returns.mean(), won / stake());
}

TEST_F(SimFigures, ThreeBonusSymbolsTurnTheWheelAtItsDraws) {
  // The wheel's draws: sector 1 (2.5M), kept by a first value of 0.01 (the 5 % that keeps
  // any sector), then its jitter, turns and length.
  std::vector<double> draws = spinDraws(kFeatures, {{{X, A, B}, {C, D, E}, {X, F, C}, {X, E, F}, {A, B, C}}}, kRewrite);
  draws.insert(draws.end(), {1, 0.01, 0, 5, 4});
  random.script(draws);
  const double won = sim::playOnce(m, f);
  EXPECT_EQ(random.scriptedLeft(), 0u);
  EXPECT_EQ(f.bonusGames, 1u);
  EXPECT_EQ(f.bonusWins, 2500000);
  EXPECT_EQ(won, 2500000);
  // A bonus win makes the play a hit even though no line or scatter paid.
  EXPECT_EQ(f.hits, 1u);
}

TEST_F(SimFigures, AnOtherSymbolStartsABoosterThatHoldsTheNextSpins) {
  random.script(spinDraws(kFeatures, {{{O, A, B}, {C, D, E}, {F, F, C}, {D, E, F}, {A, B, C}}}, kRewrite));
  sim::playOnce(m, f);
  EXPECT_EQ(f.boosters, 1u);
  // The spin that lands the symbol is not itself boosted; counting begins with the next one.
  EXPECT_EQ(f.boostedSpins, 0u);
  sim::playOnce(m, f);
  EXPECT_EQ(f.boostedSpins, 1u) << "the next spin starts well within the booster's two minutes";
  EXPECT_EQ(f.boosters, 1u) << "no Other symbol lands while a booster runs";
}

TEST_F(SimFigures, FiveOfAKindCountsForItsSymbol) {
  // v = 0.9: a new player's spin that may win.
  random.script(spinDraws(0.9, {{{B, A, C}, {C, A, B}, {D, A, D}, {E, A, E}, {F, A, F}}}));
  sim::playOnce(m, f);
  // Only the middle row pays. Beside its cherry, reel 2 holds just plum, which reels 0 and 1 lack,
  // so no other symbol can make three in a row.
  EXPECT_EQ(f.lineHits, 1u);
  EXPECT_EQ(f.fiveOfAKind[static_cast<size_t>(A)], 1u);
  // A line pays a multiple of the bet, not of the stake, which is the total bet.
  EXPECT_EQ(f.lineWins, 50.0 * m.bet()) << "cherry pays 50 for five";
  EXPECT_EQ(f.largestWin, 50.0 * m.bet());
}

// The same draws give the same window and pays in the simulator as in a real scene.
class PaysLikeTheGame : public testing_support::WindowFixture {};

// The cases run one after another in the same scene, so its balance and spin count carry over from
// case to case.
TEST_F(PaysLikeTheGame, AKnownWindowPaysTheSameInTheSimAsInTheScene) {
  struct Case {
    const char* what;
    double v;
    Window cells;
    std::vector<std::vector<double>> extra;
    // Stated by hand, so that scene and simulator can't pass by both paying nothing.
    bool wins;
  };
  const std::vector<Case> cases{
      {"five cherries across the middle", 0.9, {{{B, A, C}, {C, A, B}, {D, A, D}, {E, A, E}, {F, A, F}}}, {}, true},
      {"wilds on two reels and three lines of cherries", 0.9,
       {{{A, A, A}, {A, W, A}, {A, A, C}, {B, W, D}, {F, F, F}}}, {}, true},
      {"two scatters and a line", 0.9, {{{A, B, S}, {A, D, B}, {A, S, D}, {E, E, E}, {F, F, F}}}, {}, true},
      {"a spin that may not win", 0.5, {{{A, B, C}, {A, B, C}, {D, E, F}, {D, E, F}, {A, B, C}}}, {{}, {0, 1, 2}}, false},
  };
  const sim::SimRules rules = sim::SimRules::of(machine("Game"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> draws = spinDraws(c.v, c.cells, c.extra);
    // Taken before Spin, which changes them. The simulator is given the old spin count so that it
    // judges the same player as the scene did.
    const int32_t before = m->evaluations;
    const int32_t spinCount = m->totalSpin;
    const double money = m->money;
    engine->random().script(draws);
    m->Spin();
    // The limit of 600 frames turns a spin that never gets evaluated into a failure instead of an
    // endless loop.
    for (int f = 0; f < 600 && m->evaluations == before; ++f) frame();
    ASSERT_EQ(m->evaluations, before + 1);

    platform::Random random(1);
    random.script(draws);
    // Built anew for each case from the scene's own bet, lines and spin count, with a generator
    // holding the same script.
    sim::SimMachine simMachine(rules, random, m->betIndex, m->lanes, spinCount);
    const sim::SpinRecord& r = simMachine.spin();
    EXPECT_EQ(r.window, m->window());
    EXPECT_EQ(r.shownWin(), m->lastWin);
    EXPECT_EQ(m->lastWin > 0, c.wins);
    // The scene's balance must have lost the stake and gained the shown win, and nothing else.
    EXPECT_EQ(money - r.stake + r.shownWin(), m->money);
    std::vector<int32_t> lines;
    for (const game::LineWin& w : simMachine.evaluation().wins) lines.push_back(w.line);
    EXPECT_EQ(lines, m->bingoList);
    // Let the scene finish the spin's presentation before the next.
    for (int f = 0; f < 900 && !m->isInput; ++f) frame();
  }
}

TEST(SimRun, TheSameSeedAndThreadsGiveTheSameFigures) {
  const sim::SimRules rules = sim::SimRules::of(machine("Game2"));
  sim::RunConfig c;
  c.spins = 3000;
  c.threads = 3;
  c.sessions = 30;
  c.seed = 11;
  // Comparing the whole report covers every figure it prints, not just the return.
  auto figures = [&](const sim::RunConfig& config) {
    sim::MachineReport r;
    r.config = config;
    r.figures = sim::runMachine(rules, config);
    return sim::reportJson(r);
  };
  const auto first = figures(c);
  // The spins are the total of the run, shared among its three threads, not 3000 for each.
  EXPECT_EQ(first["paidSpins"], 3000);
  EXPECT_EQ(first["balance"]["sessions"], 30);
  // The second run must match whatever order its threads finish in.
  EXPECT_EQ(figures(c), first);
  sim::RunConfig other = c;
  other.seed = 12;
  EXPECT_NE(figures(other)["rtp"], first["rtp"]);
  // One thread plays the run's seed itself, as the game seeded with it does.
  EXPECT_EQ(sim::threadSeed(11, 0), 11u);
  // Threads with equal seeds would play the same spins twice and add nothing to the sample.
  EXPECT_NE(sim::threadSeed(11, 1), sim::threadSeed(11, 2));
}

}  // namespace
