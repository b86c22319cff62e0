/*
 * Puts fixed symbols on the reels and checks what the landing rules leave of them. A test sets the
 * spin's permissions with `permit`, `land` fills the reels from left to right and runs
 * ChangeResult on each, and `shown` reads back cells that may no longer be those put in. The steps
 * share one machine, whose counts of symbols seen so far pass from reel to reel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "support/slot_fixture.h"

namespace {

// The rules a reel's window goes through as it lands, on fixed symbols.
class LandingRules : public testing_support::WindowFixture {
 public:
  void SetUp() override {
    WindowFixture::SetUp();
    permit({});
  }

  // Sets the permissions directly instead of drawing them, and clears what an earlier window left
  // behind. It also sets indexRandom to -1, meaning no mystery symbol, so a test that wants one
  // must set it after this call.
  void permit(game::SpinPermissions p) {
    m->allowScatter = p.allowScatter;
    m->allow2Scatter = p.allow2Scatter;
    m->allowWild = p.allowWild;
    m->allowBonus = p.allowBonus;
    m->allowOther = p.allowOther;
    m->allowWin = p.allowWin;
    m->sScatter = m->sOther = 0;
    m->indexRandom = -1;
  }
  // Lands reels 0 .. c with the given windows.
  void land(std::initializer_list<std::array<int32_t, 3>> reels) {
    int c = 0;
    for (auto& rows : reels) {
      setReel(c, rows);
      // Each reel is changed before the next is filled, because a rule may depend on the reels
      // already landed, as when reel 1 must avoid the symbols of reel 0.
      m->ChangeResult(c, reel(c));
      ++c;
    }
  }
  std::array<int32_t, 3> shown(int c) const {
    return {cell(c, 0)->GetTileType(), cell(c, 1)->GetTileType(), cell(c, 2)->GetTileType()};
  }
  bool isNormal(int32_t s) const {
    return m->payTable->settingPays[static_cast<size_t>(s)].tyleStyle == game::TyleStyle::Normal;
  }
};

TEST_F(LandingRules, AReelKeepsOnlyItsFirstScatter) {
  permit({.allowScatter = true, .allowWin = true});
  land({{S, A, S}});
  EXPECT_EQ(shown(0)[0], S);
  EXPECT_TRUE(isNormal(shown(0)[2]));
  EXPECT_EQ(m->sScatter, 1);
}

TEST_F(LandingRules, WildsOnlyStandInTheMiddleRow) {
  permit({.allowWild = true, .allowWin = true});
  land({{A, B, C}, {B, C, A}, {A, B, C}, {W, A, W}});
  auto r = shown(3);
  // The wilds came in at the top and bottom with A between them; the middle cell now holds the
  // wild and the outer two normal symbols.
  EXPECT_EQ(r[1], W);
  EXPECT_TRUE(isNormal(r[0]));
  EXPECT_TRUE(isNormal(r[2]));
}

TEST_F(LandingRules, ASpinThatMayNotWinOpensNoLine) {
  permit({});
  land({{A, W, B}, {A, B, W}, {C, W, A}});
  const auto first = shown(0);
  for (int32_t s : shown(1)) {
    EXPECT_TRUE(isNormal(s));
    // A line starts at reel 0, so it can't grow past one symbol when reel 1 shares none with it.
    // The comparison uses reel 0 as shown, after its own changes.
    EXPECT_EQ(std::count(first.begin(), first.end(), s), 0) << s;
  }
  for (int c = 0; c < 3; ++c)
    for (int32_t s : shown(c)) EXPECT_NE(s, W) << "reel " << c;
}

TEST_F(LandingRules, WithoutItsPermissionASpinShowsAtMostTwoOfAKind) {
  struct Case {
    const char* what;
    game::SpinPermissions p;
    int32_t symbol;
    int expect;  // left in the window after five reels carrying one each
  };
  // Scatters have three levels: one stays without permission, two with allow2Scatter and all five
  // with allowScatter. Other stays at one even when allowed.
  const Case cases[] = {
      {"bonus", {.allowWin = true}, X, 2},
      {"bonus allowed", {.allowBonus = true, .allowWin = true}, X, 5},
      {"wild", {.allowWin = true}, W, 2},
      {"wild allowed", {.allowWild = true, .allowWin = true}, W, 5},
      {"scatter", {.allowWin = true}, S, 1},
      {"two scatters", {.allow2Scatter = true, .allowWin = true}, S, 2},
      {"scatters", {.allowScatter = true, .allowWin = true}, S, 5},
      {"other", {.allowWin = true}, O, 0},
      {"other allowed", {.allowOther = true, .allowWin = true}, O, 1},
  };
  for (const Case& c : cases) {
    permit(c.p);
    const int32_t s = c.symbol;
    // The symbol stands in the middle row of each reel, where a wild may stay, so only the
    // permission decides how many are left.
    land({{A, s, B}, {B, s, C}, {C, s, A}, {A, s, B}, {B, s, C}});
    int n = 0;
    for (int reel = 0; reel < 5; ++reel)
      for (int32_t shownSymbol : shown(reel)) n += shownSymbol == s;
    EXPECT_EQ(n, c.expect) << c.what;
    advance(3);  // let the closing sequence of reel 4 run out
  }
}

TEST_F(LandingRules, TheMysterySymbolFillsReelsWhereItShowsOnEnough) {
  const int32_t M = symbol("bell");  // pays from three
  m->indexRandom = M;
  m->totalFreeSpins = 5;
  permit({.allowWin = true});
  // Set again because `permit` has just cleared it.
  m->indexRandom = M;
  // The bell shows on reels 0, 2 and 3: three reels are enough although they are not side by side.
  land({{M, A, B}, {A, B, C}, {B, M, C}, {C, A, M}, {A, B, C}});
  // About 2.78 seconds, by which time the reels have been filled.
  advance(1.0 + 6 * 0.25 + 0.25 + 2.0 / 60);
  for (int c : {0, 2, 3})
    for (int32_t s : shown(c)) EXPECT_EQ(s, M) << "reel " << c;
  EXPECT_TRUE(m->keepCheck);
}

TEST_F(LandingRules, TheMysterySymbolOnTooFewReelsChangesNothing) {
  const int32_t M = symbol("bell");
  permit({.allowWin = true});
  m->indexRandom = M;
  m->totalFreeSpins = 5;
  // Only reels 0 and 2 show the bell, one fewer than it needs to pay.
  land({{M, A, B}, {A, B, C}, {B, M, C}, {C, A, B}, {A, B, C}});
  advance(1.3);
  EXPECT_EQ(shown(0), (std::array<int32_t, 3>{M, A, B}));
  EXPECT_FALSE(m->keepCheck);
}

}  // namespace
