// The big-win count-up and the jackpot burst of a real machine, drawn frame by frame by the
// real renderer off screen: what their frames make is bounded by what they show (the glyphs
// of a number, the angle steps of a coin), not by how many frames they last.
#include <gtest/gtest.h>

#include <string>

#include "rendered_slot_fixture.h"

namespace {

class EffectsInPlay : public testing_support::RenderedSlotFixture {
 protected:
  // Steps and draws `frames` frames.
  void play(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame();
      (void)draw();
    }
  }
  const platform::SdlRenderer::Stats& stats() const { return app_->renderer().stats(); }
};

TEST_F(EffectsInPlay, TheBigWinCountUpRendersItsGlyphsNotEachValue) {
  m->lanes = 1;
  m->betIndex = 5;  // 2,000,000 per line: three cherries on the middle line pay 10,000,000
  m->SetBet();
  m->inRisk = false;
  const int32_t a = symbol("cherry"), b = symbol("lemon"), c = symbol("orange");
  setWindow({{{b, a, c}, {c, a, b}, {b, a, c}, {c, b, c}, {b, c, b}}});
  m->FindMatch(0, 2);
  ASSERT_EQ(m->lastWin, 10000000);
  play(120);  // the panel opens and its count is about to start
  const int before = stats().textRenders;
  const std::string start = label("BigWinLabel");
  play(240);  // the count, a new value every frame
  EXPECT_NE(label("BigWinLabel"), start);
  // Eleven glyphs at the panel's size, and a few labels that change with the win.
  EXPECT_LT(stats().textRenders - before, 40);
}

TEST_F(EffectsInPlay, TheJackpotBurstTurnsEachPieceOncePerAngleStep) {
  const int before = stats().derivedTextures;
  m->FiveWildsStep();
  play(300);
  const int made = stats().derivedTextures - before;
  // Thousands of coins and stars drawn spinning, from at most 72 turned copies of each piece
  // (the burst's coin and star, a flying coin) and a panel or two composed at rest.
  EXPECT_GT(made, 0);
  EXPECT_LE(made, 3 * 72 + 4);
}

}  // namespace
