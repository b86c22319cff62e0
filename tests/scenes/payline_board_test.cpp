/*
 * Checks the numbered markers beside the reel window and the lines drawn between them. Line
 * geometry is compared with the table in PayData, and a win is evaluated to follow one drawn line
 * from its left marker through the cells to its right marker. The markers depend on two things:
 * which lines are being shown, which lights them, and how many lanes are in play, which fades the
 * rest. Time has to be advanced after a change before the markers are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/highlight_line.h"
#include "platform/scene/node.h"
#include "platform/ui/label.h"
#include "platform/ui/line_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "scenes/payline_board.h"
#include "scenes/slot_layout.h"
#include "slot/pay_data.h"
#include "support/slot_fixture.h"

namespace {

using namespace game::slot_layout;

class Paylines : public testing_support::WindowFixture {
 public:
  // Markers are numbered from 1, unlike the tables: the left marker of PayData::line[0] is
  // "LineMarkerLeft1".
  platform::Node& marker(const std::string& side, int line) {
    platform::Node* n = scene().root().findDescendant("LineMarker" + side + std::to_string(line));
    EXPECT_NE(n, nullptr) << side << line;
    return *n;
  }
  platform::Color disc(const std::string& side, int line) { return marker(side, line).get<platform::ui::UiImage>()->color; }

  // The drawers showing a line now.
  std::vector<game::HighlightLine*> drawn() {
    std::vector<game::HighlightLine*> out;
    // A scene without a "Highlights" node gives an empty list, the same as when no line is shown.
    platform::Node* all = scene().root().find("Highlights");
    for (size_t i = 0; all && i < all->childCount(); ++i)
      if (auto* d = all->child(i)->get<game::HighlightLine>(); d && d->shown()) out.push_back(d);
    return out;
  }
};

TEST_F(Paylines, EveryLineHasANumberedMarkerAtBothSidesBesideTheRowsItStartsAndEnds) {
  const game::PaylineEnds ends = game::paylineEnds();
  ASSERT_EQ(ends.left.size(), game::PayData::line.size());
  ASSERT_EQ(ends.right.size(), game::PayData::line.size());
  for (size_t k = 0; k < game::PayData::line.size(); ++k) {
    SCOPED_TRACE(k + 1);
    // The sign mirrors the left side onto the right, so one pair of bounds serves both: an x of
    // -400 times -1 is tested as 400. Reels 0 and 4 are where a line starts and ends.
    for (auto [at, reel, sign] : {std::tuple{ends.left[k], 0, -1.0f}, std::tuple{ends.right[k], 4, 1.0f}}) {
      // On the frame beside the window, within the band of the row the line crosses there.
      EXPECT_GT(at.x * sign, kWindowPx.x / 2);
      EXPECT_LT(at.x * sign, kWindowPx.x / 2 + 30);
      // Turns a row index into a height measured from the middle row: row 0 gives +kCellPx, row 1
      // gives 0 and row 2 gives -kCellPx.
      const float rowCentre = static_cast<float>(1 - game::PayData::line[k][static_cast<size_t>(reel)]) * kCellPx;
      EXPECT_LT(std::abs(at.y - rowCentre), kCellPx / 2);
    }
    for (const char* side : {"Left", "Right"}) {
      platform::Node& n = marker(side, static_cast<int>(k) + 1);
      EXPECT_EQ(n.find("Number")->get<platform::ui::Label>()->text(), std::to_string(k + 1));
    }
  }
}

TEST_F(Paylines, AWinningLineRunsFromItsLeftMarkerThroughItsCellsToItsRightMarkerWhichLightUp) {
  evaluate(middleWin());  // line 1 pays
  advance(1.1);
  const std::vector<game::HighlightLine*> lines = drawn();
  ASSERT_EQ(lines.size(), 1u);
  const game::HighlightLine& line = *lines[0];
  EXPECT_EQ(line.lineNumber, 1);
  std::vector<platform::Vec3> points;
  for (auto* r : line.lineRenderers)
    if (r->enabled()) {
      ASSERT_EQ(r->points.size(), 2u);
      // The first segment gives both its points and each later one only its far end, so shared
      // joints are counted once.
      if (points.empty()) points.push_back(r->points[0]);
      EXPECT_EQ(points.back(), r->points[0]) << "the segments join";
      points.push_back(r->points[1]);
    }
  // Six segments make seven points: the left end, five cells and the right end.
  ASSERT_EQ(points.size(), 7u);
  EXPECT_EQ(points.front(), line.leftEnds[0]);
  EXPECT_EQ(points.back(), line.rightEnds[0]);
  // The index is shifted by one because point 0 is the left end, not a cell.
  for (int c = 0; c < 5; ++c) EXPECT_EQ(points[static_cast<size_t>(c) + 1], cell(c, 1)->node().worldPosition());
  // The ends lie beyond the outer reels' cells, the whole line at the middle row's height.
  EXPECT_LT(points.front().x, cell(0, 1)->node().worldPosition().x - kCell / 2);
  EXPECT_GT(points.back().x, cell(4, 1)->node().worldPosition().x + kCell / 2);

  EXPECT_EQ(disc("Left", 1), line.color());
  EXPECT_EQ(disc("Right", 1), line.color());
  EXPECT_NE(disc("Left", 2), line.color());
  EXPECT_GT(marker("Left", 1).localScale().x, marker("Left", 2).localScale().x);

  advance(game::PayData::timeShowChoise);  // the lines are cleared
  EXPECT_TRUE(drawn().empty());
  EXPECT_EQ(disc("Left", 1), disc("Left", 2));
  EXPECT_EQ(marker("Left", 1).localScale().x, marker("Left", 2).localScale().x);
}

TEST_F(Paylines, TheMarkersOfLinesOutOfPlayFade) {
  // Each value must be one that PlusLine can reach, or the loop below would never end.
  for (int lanes : {9, 6, 1}) {
    SCOPED_TRACE(lanes);
    while (m->lanes != lanes) m->PlusLine();  // up wraps from 9 to 1
    frame();
    for (int k = 1; k <= 9; ++k)
      for (const char* side : {"Left", "Right"}) {
        const platform::Color c = disc(side, k);
        // The last line in play is still opaque: with 6 lanes, marker 6 keeps an alpha of 1 and
        // marker 7 is the first to fade.
        if (k <= lanes) {
          EXPECT_EQ(c.a, 1) << side << k;
        } else {
          EXPECT_LT(c.a, 1) << side << k;
        }
      }
  }
}

}  // namespace
