/*
 * Feeds sequences of draw lists to the still-run tracker and checks which stretches of commands it
 * reports after the last one. Each case builds its lists from the list number, so a command moves
 * or turns by depending on that number and holds still by ignoring it. The result is compared by
 * first index, command count and covered pixels.
 */
#include "platform/sdl/still_runs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::CommandRun;
using platform::DrawCommand;
using platform::PixelBox;

DrawCommand picture(float x, float rotation = 0) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Picture;
  c.rect = {x, 0, 10, 10};
  c.rotation = rotation;
  return c;
}

DrawCommand clip(bool push) {
  DrawCommand c;
  c.kind = push ? DrawCommand::Kind::PushClip : DrawCommand::Kind::PopClip;
  return c;
}

// A command's reach in these tests: its rect, as whole pixels.
PixelBox reach(const DrawCommand& c) { return {int(c.rect.x), int(c.rect.y), int(c.rect.w), int(c.rect.h)}; }

// Which runs of a list count as still, over lists that change in different ways: only runs
// of two or more unturned commands outside clips, the same for long enough wherever they
// stand in the list, with the pixels they cover.
TEST(StillRuns, OnlyRunsThatHoldCount) {
  constexpr int kStill = platform::StillRuns::kListsStill;
  struct Case {
    const char* what;
    std::function<std::vector<DrawCommand>(int list)> make;
    int lists;
    std::vector<CommandRun> expected;
  };
  // Turning pictures start at 1 + k because a rotation of 0 in the first list would count as
  // unturned. Two pictures at x = 20 and 40, each 10 wide, cover x 20 to 50, hence the box {20, 0,
  // 30, 10}. The case that changes at k = 5 needs kStill to be above 5.
  const Case cases[] = {
      {"a still run between turning pictures",
       [](int k) { return std::vector{picture(0, 1 + float(k)), picture(20), picture(40), picture(60, 1 + float(k))}; },
       kStill, {{1, 2, {20, 0, 30, 10}}}},
      {"not yet long enough",
       [](int k) { return std::vector{picture(0, 1 + float(k)), picture(20), picture(40)}; }, kStill - 1, {}},
      {"one command of it changed lately",
       [](int k) { return std::vector{picture(0, 1 + float(k)), picture(20), picture(k < 5 ? 40.f : 41.f)}; }, kStill, {}},
      {"things before it come and go",
       [](int k) {
         std::vector<DrawCommand> list;
         // The run's index shifts from list to list. The last list has k = kStill + 1, and the
         // expected index 3 holds only while that number leaves 3 when divided by 4, so a new
         // kListsStill may need another list count here.
         for (int i = 0; i < k % 4; ++i) list.push_back(picture(0, float(k + i)));
         list.push_back(picture(20));
         list.push_back(picture(40));
         return list;
       },
       kStill + 2, {{3, 2, {20, 0, 30, 10}}}},
      {"a single still command is no run",
       [](int k) { return std::vector{picture(0, 1 + float(k)), picture(20), picture(40, 1 + float(k))}; }, kStill, {}},
      {"still commands inside a clip",
       [](int) { return std::vector{clip(true), picture(20), picture(40), clip(false)}; }, kStill, {}},
      {"a clip closed before the run",
       [](int) { return std::vector{clip(true), picture(0), clip(false), picture(20), picture(40)}; }, kStill,
       {{3, 2, {20, 0, 30, 10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The tracker remembers earlier lists, so each case starts with a fresh one.
    platform::StillRuns runs;
    std::vector<CommandRun> got;
    for (int k = 0; k < c.lists; ++k) got = runs.update(c.make(k), reach);
    // Guards the indexing below; a mismatch also ends the whole test, leaving later cases unrun.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, c.expected[i].first);
      EXPECT_EQ(got[i].count, c.expected[i].count);
      const PixelBox g = got[i].bounds, e = c.expected[i].bounds;
      EXPECT_EQ((std::vector{g.x, g.y, g.w, g.h}), (std::vector{e.x, e.y, e.w, e.h}));
    }
  }
}

}  // namespace
