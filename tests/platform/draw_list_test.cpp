/*
 * Checks the two ways of comparing draw lists: plain equality, which looks at every command field
 * by field, and sameFrame, which passes over commands that cannot show on the canvas. Tests start
 * from sampleFrame(), change a command or add one, and compare the result with an untouched copy.
 * They also check that a cleared and refilled list keeps nothing of its former content.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/draw_list.h"
#include "platform/media/resources.h"

namespace platform {
namespace {

constexpr Rect kCanvas{0, 0, 1280, 720};

// Makes a new object on each call, so two pictures of the same name are still different to a
// comparison by reference.
PictureRef picture(const std::string& name) {
  auto p = std::make_shared<Picture>();
  p->name = name;
  p->width = p->height = 64;
  return p;
}

// A frame with one of each kind of command, as a scene walk makes them.
DrawList sampleFrame(const PictureRef& reel) {
  // Tests reach into the result by index: 0 is the solid, 1 and 3 open and close the clip, 2 is
  // the picture, 4 the text and 5 the line. Adding a command in between shifts those numbers.
  DrawList list;
  DrawCommand& back = list.add(DrawCommand::Kind::Solid);
  back.rect = {0, 0, 1280, 720};
  back.color = {0.1f, 0.1f, 0.2f, 1};
  list.add(DrawCommand::Kind::PushClip).rect = {300, 120, 680, 420};
  DrawCommand& cell = list.add(DrawCommand::Kind::Picture);
  cell.picture = reel;
  cell.rect = {320, 140, 120, 120};
  cell.slice = {8, 8, 8, 8};
  list.add(DrawCommand::Kind::PopClip);
  DrawCommand& text = list.add(DrawCommand::Kind::Text);
  text.rect = {24, 640, 300, 40};
  text.runs = {{"WIN ", {1, 1, 1, 1}, false}, {"1,000", {1, 0.8f, 0, 1}, true}};
  DrawCommand& line = list.add(DrawCommand::Kind::Line);
  line.points = {{300, 200}, {640, 330}, {980, 200}};
  line.width = 4;
  return list;
}

TEST(DrawList, EqualListsAreThoseWhoseEveryCommandAgreesFieldByField) {
  // Shared by the frames being compared, since a second picture object would make them unequal by
  // itself.
  const PictureRef reel = picture("reel");
  struct Change {
    const char* what;
    std::function<void(DrawList&)> apply;
  };
  const Change changes[] = {
      {"a solid's colour", [](DrawList& l) { l.commands[0].color.a = 0.5f; }},
      {"a clip's rectangle", [](DrawList& l) { l.commands[1].rect.h += 1; }},
      {"another picture object, even of the same name",
       [](DrawList& l) { l.commands[2].picture = picture("reel"); }},
      {"a picture's place by a fraction of a pixel", [](DrawList& l) { l.commands[2].rect.x += 0.25f; }},
      {"a picture's turn", [](DrawList& l) { l.commands[2].rotation = 90; }},
      {"a picture's flip", [](DrawList& l) { l.commands[2].flipX = true; }},
      {"a picture's fill", [](DrawList& l) { l.commands[2].fillAmount = 0.5f; }},
      {"a picture's slice borders", [](DrawList& l) { l.commands[2].slice.left = 9; }},
      {"one letter of a text", [](DrawList& l) { l.commands[4].runs[1].text = "1,001"; }},
      {"a run's colour", [](DrawList& l) { l.commands[4].runs[0].color.g = 0; }},
      {"a run's weight", [](DrawList& l) { l.commands[4].runs[0].bold = true; }},
      {"a text's size", [](DrawList& l) { l.commands[4].fontSize = 30; }},
      {"a text's alignment", [](DrawList& l) { l.commands[4].hAlign = HAlign::Right; }},
      {"a line's point", [](DrawList& l) { l.commands[5].points[1].y = 331; }},
      {"a line's width", [](DrawList& l) { l.commands[5].width = 5; }},
      {"the order of two commands", [](DrawList& l) { std::swap(l.commands[4], l.commands[5]); }},
      {"one more command", [](DrawList& l) { l.add(DrawCommand::Kind::PopClip); }},
      {"one command fewer", [](DrawList& l) { l.commands.pop_back(); }},
  };
  EXPECT_EQ(sampleFrame(reel), sampleFrame(reel));
  EXPECT_TRUE(sameFrame(sampleFrame(reel), sampleFrame(reel), kCanvas));
  for (const auto& c : changes) {
    DrawList changed = sampleFrame(reel);
    c.apply(changed);
    // Both comparisons have to notice the change, because the altered commands can show on the
    // canvas. A field left out of the comparison would let a stale frame pass as current.
    EXPECT_FALSE(changed == sampleFrame(reel)) << c.what;
    EXPECT_FALSE(sameFrame(changed, sampleFrame(reel), kCanvas)) << c.what;
  }
}

TEST(DrawList, ARebuiltListEqualsTheOneItRepeats) {
  // A list cleared and filled again reuses its old commands; nothing of them may linger.
  const PictureRef reel = picture("reel");
  DrawList list = sampleFrame(reel);
  // Leaves a turn and an extra run behind in the list before it is cleared, as residue that must
  // not turn up in the refilled commands.
  list.commands[2].rotation = 45;
  list.commands[4].runs.push_back({"!", {}, false});
  list.clear();
  DrawList fresh = sampleFrame(reel);
  for (const DrawCommand& c : fresh.commands) list.add(c.kind) = c;
  EXPECT_EQ(list, fresh);
  list.clear();
  DrawCommand& solid = list.add(DrawCommand::Kind::Solid);
  // Sets just the two fields that sampleFrame sets, so the others must match through what add()
  // resets.
  solid.rect = {0, 0, 1280, 720};
  solid.color = {0.1f, 0.1f, 0.2f, 1};
  EXPECT_TRUE(list.commands[0] == fresh.commands[0]);
}

TEST(DrawList, WhatCannotShowOnTheCanvasIsLeftOutOfTheFrame) {
  const PictureRef reel = picture("reel");
  // Adds one picture that spans x from -265 to -95, wholly left of the canvas, and lets the case
  // adjust it. It is the last command, which is how the loop below finds it.
  auto withCharacter = [&](std::function<void(DrawCommand&)> set) {
    DrawList list = sampleFrame(reel);
    DrawCommand& c = list.add(DrawCommand::Kind::Picture);
    c.picture = picture("fairy");
    c.rect = {-265, 84, 170, 170};
    set(c);
    return list;
  };
  struct Case {
    const char* what;
    std::function<void(DrawCommand&)> set;
    bool shows;
  };
  // Edges that merely touch do not show: at x = 1280 the picture begins just past the canvas, and
  // at y = -170 its 170 units end at 0. At x = -169 one column reaches in.
  const Case cases[] = {
      {"parked left of the canvas", [](DrawCommand&) {}, false},
      {"parked right of it", [](DrawCommand& c) { c.rect.x = 1280; }, false},
      {"below it", [](DrawCommand& c) { c.rect.y = 720; }, false},
      {"above it", [](DrawCommand& c) { c.rect.y = -170; }, false},
      {"one pixel in", [](DrawCommand& c) { c.rect.x = -169; }, true},
      {"fully transparent on the canvas", [](DrawCommand& c) {
         // Moved onto the canvas first, so that the zero alpha is the one thing hiding it.
         c.rect.x = 500;
         c.color.a = 0;
       }, false},
      {"nothing filled", [](DrawCommand& c) {
         c.rect.x = 500;
         c.fillAmount = 0;
       }, false},
      {"no width", [](DrawCommand& c) {
         c.rect.x = 500;
         c.rect.w = 0;
       }, false},
      // Turned a quarter back about its corner nearest the canvas, it swings onto it.
      {"outside but turned onto the canvas",
       [](DrawCommand& c) {
         // The right edge, where the pivot lies, is at -171 + 170 = -1. The turn lays the
         // picture's height of 170 across that edge, so it reaches to about x = 169.
         c.rect.x = -171;
         c.pivot = {1, 0};
         c.rotation = -90;
       },
       true},
      {"outside and turned a whole turn", [](DrawCommand& c) { c.rotation = 360; }, false},
  };
  for (const auto& c : cases) {
    const DrawList list = withCharacter(c.set);
    EXPECT_EQ(canShowOn(list.commands.back(), kCanvas), c.shows) << c.what;
    // A frame with the character differs from one without only where it can show.
    EXPECT_EQ(sameFrame(list, sampleFrame(reel), kCanvas), !c.shows) << c.what;
    // The hidden command may sit in either list, so both orders are tried.
    EXPECT_EQ(sameFrame(sampleFrame(reel), list, kCanvas), !c.shows) << c.what;
  }
  // Off the canvas it may move and change its picture without changing the frame.
  DrawList a = withCharacter([](DrawCommand&) {});
  // Still out of sight, as the right edge is at -264 + 171 = -93. Plain equality must see the
  // change while sameFrame does not.
  DrawList b = withCharacter([](DrawCommand& c) {
    c.rect = {-264, 85, 171, 171};
    c.picture = picture("fairy2");
  });
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(sameFrame(a, b, kCanvas));
}

TEST(DrawList, TextsLinesAndClipsCountWhereverTheyAre) {
  // A label may print past its box, and a line's width and a clip's effect reach beyond
  // their rectangles: they are always compared.
  const PictureRef reel = picture("reel");
  for (DrawCommand::Kind kind : {DrawCommand::Kind::Text, DrawCommand::Kind::Line, DrawCommand::Kind::PushClip}) {
    DrawList list = sampleFrame(reel);
    DrawCommand& c = list.add(kind);
    // Far outside and with zero alpha, either of which would hide a picture, yet these kinds must
    // still make the frames differ.
    c.rect = {-400, -400, 10, 10};
    c.color.a = 0;
    EXPECT_TRUE(canShowOn(c, kCanvas)) << int(kind);
    EXPECT_FALSE(sameFrame(list, sampleFrame(reel), kCanvas)) << int(kind);
  }
}

}  // namespace
}  // namespace platform
