/*
 * Checks four easing curves at fixed points, outside the 0 to 1 range and, for InOutQuad, across
 * its middle.
 */
#include "platform/time/ease.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Ease, KnownPoints) {
  struct Case {
    Ease ease;
    const char* name;
    float at0, at25, at50, at100;
  };
  const Case cases[] = {
      {Ease::Linear, "Linear", 0, 0.25f, 0.5f, 1},
      {Ease::InSine, "InSine", 0, 0.0761205f, 0.2928932f, 1},
      {Ease::InOutQuad, "InOutQuad", 0, 0.125f, 0.5f, 1},
      {Ease::OutQuad, "OutQuad", 0, 0.4375f, 0.75f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ease(c.ease, 0), c.at0);
    // The quarter points tell the curves apart: OutQuad gives 1 - 0.75 * 0.75 = 0.4375, InOutQuad
    // gives 2 * 0.25 * 0.25 = 0.125. They get a tolerance because float arithmetic may round.
    EXPECT_NEAR(ease(c.ease, 0.25f), c.at25, 1e-6);
    EXPECT_NEAR(ease(c.ease, 0.5f), c.at50, 1e-6);
    EXPECT_EQ(ease(c.ease, 1), c.at100);  // exact, so finished tweens land on their target
  }
}

TEST(Ease, ClampsOutOfRangeProgress) {
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::InOutQuad, Ease::OutQuad}) {
    EXPECT_EQ(ease(e, -0.5f), 0);
    EXPECT_EQ(ease(e, 1.5f), 1);
  }
}

TEST(Ease, InOutQuadIsContinuousAtTheMiddle) {
  EXPECT_NEAR(ease(Ease::InOutQuad, 0.4999f), ease(Ease::InOutQuad, 0.5001f), 1e-3);
}

}  // namespace
}  // namespace platform
