/*
 * Opens three of the machine scenes in turn and checks that the lobby button, level badge and
 * progress bar fit in the top bar's left well. The checks are plain rectangle arithmetic on canvas
 * rects looked up by node name, so a machine must be open before any lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/draw_list.h"
#include "platform/scene/node.h"
#include "platform/ui/rect_transform.h"
#include "support/slot_fixture.h"

namespace {

class LevelBar : public testing_support::SlotFixture {
 public:
  void SetUp() override {}  // each test opens the machine it needs

  platform::Rect rect(const std::string& name) {
    // A missing node is reported by name and gives an empty rect, so the remaining checks still
    // run.
    platform::Node* n = scene().root().findDescendant(name);
    EXPECT_NE(n, nullptr) << name;
    return n ? n->get<platform::ui::RectTransform>()->canvasRect() : platform::Rect{};
  }
};

bool inside(platform::Rect inner, platform::Rect outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
// Touching edges count as apart: a piece ending at x = 100 and another starting at x = 100 pass.
bool apart(platform::Rect a, platform::Rect b) {
  return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

TEST_F(LevelBar, TheLevelNumberProgressAndBarShareTheWellWithoutOverlapping) {
  for (const char* machine : {"Game", "Game2", "Game3"}) {
    SCOPED_TRACE(machine);
    open(machine);
    const platform::Rect well = rect("LevelWell");
    // Where the top bar's art draws its left well.
    EXPECT_EQ(well, (platform::Rect{24, 18, 300, 52}));
    const std::vector<std::string> pieces = {"LobbyButton", "LevelBadge", "LevelProgressBar"};
    for (size_t i = 0; i < pieces.size(); ++i) {
      const platform::Rect r = rect(pieces[i]);
      EXPECT_TRUE(inside(r, rect("TopBar"))) << pieces[i];
      EXPECT_GE(r.x, well.x) << pieces[i];
      // With the well at x = 24 and 300 wide, a piece may reach x = 24 + 300 - 8 = 316 at most.
      EXPECT_LE(r.x + r.w, well.x + well.w - 8) << pieces[i];  // clear of the well's round end
      for (size_t j = i + 1; j < pieces.size(); ++j)
        EXPECT_TRUE(apart(r, rect(pieces[j]))) << pieces[i] << " and " << pieces[j];
    }
    EXPECT_TRUE(inside(rect("LevelLabel"), rect("LevelBadge")));
    EXPECT_TRUE(inside(rect("LevelProgressLabel"), rect("LevelProgressBar")));
    EXPECT_TRUE(inside(rect("LevelProgressBar"), well));
  }
}

}  // namespace
