#include <gtest/gtest.h>

#include "features/wheel_controller.h"
#include "platform/scene/node.h"
#include "platform/ui/rect_transform.h"
#include "support/slot_fixture.h"

namespace {

using testing_support::SlotFixture;

class WheelPanel : public SlotFixture {};

// The panel pops in scaled up from below its size, the wheel with it, but its veil covers
// the whole screen on every frame: a veil shrunk with the panel would leave the screen's
// edges undimmed, and would be drawn at a new size each frame.
TEST_F(WheelPanel, TheVeilCoversTheScreenWhileThePanelPopsIn) {
  auto* wheel = game::WheelController::Instance;
  ASSERT_NE(wheel, nullptr);
  platform::Node* panel = scene().root().findDescendant("WheelPanel");
  ASSERT_NE(panel, nullptr);
  platform::Node* veil = panel->find("Veil");
  ASSERT_NE(veil, nullptr);
  wheel->OpenWheel();
  bool popped = false;
  for (int f = 0; f < 30; ++f) {
    frame();
    SCOPED_TRACE(f);
    const platform::Rect shown = platform::ui::spaceOf(*veil).bounds();
    EXPECT_NEAR(shown.x, 0, 0.01f);
    EXPECT_NEAR(shown.y, 0, 0.01f);
    EXPECT_NEAR(shown.w, 1280, 0.01f);
    EXPECT_NEAR(shown.h, 720, 0.01f);
    const float face = platform::ui::spaceOf(*wheel->wheelObj).bounds().w;
    if (panel->localScale().x < 0.99f) {
      popped = true;
      EXPECT_LT(face, 497) << "the wheel pops in with its panel";
    }
  }
  EXPECT_TRUE(popped);
  EXPECT_NEAR(panel->localScale().x, 1, 1e-4f);
  EXPECT_NEAR(platform::ui::spaceOf(*wheel->wheelObj).bounds().w, 500, 0.01f);
}

}  // namespace
