#include <gtest/gtest.h>

#include <algorithm>

#include "rendered_slot_fixture.h"
#include "support/slot_fixture.h"

namespace {

// A machine from the shipped data drawn by the real renderer off screen, counting the
// pictures rasterised on the frame thread.
class SequencePictures : public testing_support::RenderedSlotFixture {
 protected:
  int rasterised() const { return app_->renderer().stats().svgRasterisations; }
};

// A line win plays its symbols' frames in their cells, frames that no list showed before.
// They are made off the frame thread while the first one shows: the lists that draw the
// rest of them rasterise nothing of theirs.
TEST_F(SequencePictures, ALineWinsSymbolFramesAreMadeOffTheFrameThread) {
  const int32_t cherry = symbol("cherry"), lemon = symbol("lemon"), plum = symbol("plum");
  (void)draw();
  setWindow({{{lemon, cherry, plum}, {plum, cherry, lemon}, {lemon, cherry, plum}, {plum, lemon, plum}, {lemon, plum, lemon}}});
  m->FindMatch(0, 2);
  auto showsAFrame = [&] {
    return std::any_of(list_.commands.begin(), list_.commands.end(), [](const platform::DrawCommand& c) {
      return c.picture && c.picture->source.parent_path().filename() == "cherry";
    });
  };
  int lists = 0;
  for (; lists < 300 && !showsAFrame(); ++lists) {
    frame();
    (void)draw();
  }
  ASSERT_TRUE(showsAFrame()) << "the win shows its symbol's frames";
  const int firstShown = rasterised();
  for (int f = 0; f < 120; ++f) {
    frame();
    (void)draw();
  }
  // At most the line's marker, met at a new size, is made here; each of the eleven later
  // frames would be made here too if they were not made ahead.
  EXPECT_LE(rasterised() - firstShown, 1);
}

}  // namespace
