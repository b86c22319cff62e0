#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "slot/spin_permissions.h"

using game::drawPermissions;
using game::SpinPermissions;

namespace {

// Letters for the permissions that hold: s scatter, 2 two-scatter, w wild, b bonus, o other,
// W win.
std::string letters(const SpinPermissions& p) {
  std::string s;
  if (p.allowScatter) s += 's';
  if (p.allow2Scatter) s += '2';
  if (p.allowWild) s += 'w';
  if (p.allowBonus) s += 'b';
  if (p.allowOther) s += 'o';
  if (p.allowWin) s += 'W';
  return s;
}

struct Case {
  int totalSpin;
  float v;
  const char* expect;
};

float justAbove(float x) { return std::nextafter(x, 2.0f); }
float justBelow(float x) { return std::nextafter(x, -1.0f); }

TEST(SpinPermissions, TablesAtTheirBoundaries) {
  const std::vector<Case> cases{
      // Regular player: one feature at most, and never together with a win.
      {101, 0.0f, "s"},
      {101, 0.03f, "s"},
      {101, justAbove(0.03f), "w"},
      {101, 0.05f, "w"},
      {101, 0.08f, "w"},
      {101, justAbove(0.08f), "b"},
      {101, 0.13f, "b"},
      {101, 0.18f, "2"},
      {101, 0.23f, "o"},
      {101, justAbove(0.23f), ""},
      {101, 0.5f, ""},
      {101, justBelow(0.90f), ""},
      {101, 0.90f, "W"},
      {101, 0.95f, "W"},
      {101, 1.0f, "W"},
      // New player: independent tests; scatter clears two-scatter.
      {0, 0.0f, "sbo"},
      {0, 0.5f, "sbo"},
      {100, justBelow(0.60f), "sbo"},
      {100, 0.60f, "sboW"},
      {100, justAbove(0.60f), "2oW"},
      {100, justBelow(0.87f), "2oW"},
      {100, 0.87f, "2woW"},
      {100, 0.95f, "2woW"},
      {100, justAbove(0.95f), "2wW"},
      {100, 1.0f, "2wW"},
      // Sentinel: a win only past 0.70, or together with other at exactly 0.70.
      {-1, 0.10f, "s"},
      {-1, 0.25f, "w"},
      {-1, 0.40f, "b"},
      {-1, 0.55f, "2"},
      {-1, justBelow(0.70f), "o"},
      {-1, 0.70f, "oW"},
      {-1, justAbove(0.70f), "W"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(letters(drawPermissions(c.v, c.totalSpin, 0, 0)), c.expect)
        << "totalSpin " << c.totalSpin << ", v " << c.v;
}

TEST(SpinPermissions, BoosterAndFreeSpinsAdjustTheDraw) {
  // A running booster never allows Other.
  EXPECT_EQ(letters(drawPermissions(0.5f, 0, 30.0f, 0)), "sb");
  EXPECT_EQ(letters(drawPermissions(0.20f, 500, 1.0f, 0)), "");
  // With five or more free spins left no scatter award can be drawn, so two-scatter stays.
  EXPECT_EQ(letters(drawPermissions(0.5f, 0, 0, 6)), "2bo");
  EXPECT_EQ(letters(drawPermissions(0.5f, 0, 0, 5)), "2bo");
  EXPECT_EQ(letters(drawPermissions(0.5f, 0, 0, 4)), "sbo");
  EXPECT_EQ(letters(drawPermissions(0.01f, 200, 0, 5)), "");
}

}  // namespace
