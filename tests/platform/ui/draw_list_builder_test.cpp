/*
 * Builds draw lists from small scenes and checks the kinds, order, rectangles and colours of the
 * commands. A test sets up nodes, calls kinds() to rebuild the list with estimated text metrics,
 * and then reads the commands by index. World sprites and lines come first, sorted by their order,
 * and canvas content follows in tree order with each mask's clip pushed and popped around its
 * children. The list lives in the fixture, so a second build in one test writes into what the
 * first one left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/draw_list.h"
#include "platform/ui/camera.h"
#include "platform/ui/draw_list_builder.h"
#include "platform/ui/label.h"
#include "platform/ui/line_renderer.h"
#include "platform/ui/mask.h"
#include "platform/ui/sprite_renderer.h"
#include "ui_fixture.h"

using platform::Color;
using platform::DrawCommand;
using platform::DrawList;
using platform::Node;
using platform::PictureRef;
using platform::Rect;
using platform::Vec2;
using Kind = platform::DrawCommand::Kind;
using namespace platform::ui;

namespace {

// Stands in for a loaded picture: the builder only passes the pointer on.
PictureRef fakePicture() {
  // Static, so the address stays valid and is the same on each call. It points at an int and not
  // at a Picture, so nothing may read through it.
  static int storage = 0;
  return PictureRef(std::make_shared<int>(0),
                    reinterpret_cast<const platform::Picture*>(&storage));
}

class Drawing : public ui_test::UiFixture {
 protected:
  platform::EstimatedTextMetrics metrics;
  DrawList list;
  // Rebuilds the list on each call. Some tests ignore the result and call it just to refresh the
  // commands.
  std::vector<Kind> kinds() {
    buildDrawList(*scene, list, metrics);
    std::vector<Kind> out;
    for (auto& c : list.commands) out.push_back(c.kind);
    return out;
  }
  // No picture is set, so these sprites come out as Solid commands.
  SpriteRenderer& sprite(const char* name, int order, Vec2 size = {1, 1}) {
    auto& s = root().createChild(name).add<SpriteRenderer>();
    s.sortingOrder = order;
    s.size = size;
    return s;
  }
};

TEST_F(Drawing, WorldFirstSortedThenCanvasesWithPairedClips) {
  Node& panel = box(canvas, "Panel", {0, 0, 100, 100});
  panel.add<UiImage>();
  panel.add<Mask>();
  box(panel, "Text", {0, 0, 100, 20}).add<Label>("hi");
  Node& inner = box(panel, "Inner", {10, 10, 50, 50});
  // Inner still clips its children but its own image is not drawn, so its PushClip has no Solid in
  // front of it.
  inner.add<Mask>().showGraphic = false;
  inner.add<UiImage>();
  box(inner, "Dot", {0, 0, 5, 5}).add<UiImage>();
  box(canvas, "After", {0, 0, 5, 5}).add<UiImage>();

  // Added after the canvas: the world still comes first.
  sprite("Late", 2).color = {1, 0, 0, 1};
  sprite("Early", -1).color = {0, 1, 0, 1};
  sprite("SameOrder", 2).color = {0, 0, 1, 1};
  auto& line = root().createChild("Line").add<LineRenderer>();
  line.points = {{0, 0, 0}, {1, 0, 0}};
  line.sortingOrder = 0;

  // In order: Early (-1), Line (0), Late and SameOrder (both 2), Panel, its clip, Text, Inner's
  // clip, Dot, the two pops, After.
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Solid, Kind::Line, Kind::Solid, Kind::Solid,
                                        Kind::Solid, Kind::PushClip, Kind::Text, Kind::PushClip,
                                        Kind::Solid, Kind::PopClip, Kind::PopClip, Kind::Solid}));
  EXPECT_EQ(list.commands[0].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(list.commands[2].color, (Color{1, 0, 0, 1}));  // same order: tree order
  EXPECT_EQ(list.commands[3].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(list.commands[5].rect, (Rect{0, 0, 100, 100}));
  EXPECT_EQ(list.commands[7].rect, (Rect{10, 10, 50, 50}));
}

TEST_F(Drawing, SkipsHiddenNodesAndMultipliesOpacity) {
  Node& panel = box(canvas, "Panel", {0, 0, 100, 100});
  panel.setOpacity(0.5f);
  auto& image = box(panel, "Image", {0, 0, 10, 10}).add<UiImage>(Color{1, 1, 1, 0.8f});
  image.node().setOpacity(0.5f);
  auto& label = box(panel, "Label", {0, 0, 10, 10}).add<Label>("<color=red>x</color>");
  // The three boxes are switched off in different ways: node visibility, node activity and the
  // component's own enabled flag. None may leave a command.
  box(panel, "Hidden", {0, 0, 10, 10}).add<UiImage>().node().setVisible(false);
  box(panel, "Off", {0, 0, 10, 10}).add<UiImage>().node().setActive(false);
  box(panel, "Disabled", {0, 0, 10, 10}).add<UiImage>().setEnabled(false);
  Node& world = root().createChild("World");
  world.setOpacity(0.25f);
  Node& hiddenWorld = world.createChild("Hidden");
  hiddenWorld.add<SpriteRenderer>().size = {1, 1};
  hiddenWorld.setVisible(false);
  world.createChild("Shown").add<SpriteRenderer>().size = {1, 1};

  ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::Solid, Kind::Solid, Kind::Text}));
  // The world sprite comes first and takes 0.25 from its parent. The image below has 0.8 of its
  // own, times 0.5 from its node and 0.5 from the panel.
  EXPECT_FLOAT_EQ(list.commands[0].color.a, 0.25f);
  EXPECT_FLOAT_EQ(list.commands[1].color.a, 0.8f * 0.25f);
  // The tag sets red, while the alpha still comes from the panel's opacity of 0.5.
  EXPECT_EQ(list.commands[2].runs[0].color, (Color{1, 0, 0, 0.5f}));
  (void)label;
}

TEST_F(Drawing, ImagesFillAndKeepAspect) {
  auto& bar = box(canvas, "Bar", {100, 100, 200, 20}).add<UiImage>();
  bar.fillAmount = 0.25f;
  auto& icon = box(canvas, "Icon", {0, 0, 100, 50}).add<UiImage>();
  icon.picture = fakePicture();
  icon.pictureSize = {64, 64};
  // A square picture in a 100 x 50 box shrinks to 50 x 50 and is centred, so it starts at x = (100
  // - 50) / 2 = 25.
  icon.preserveAspect = true;
  icon.fillMethod = platform::FillMethod::Radial360;
  icon.fillAmount = 0.5f;
  kinds();
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[0].rect, (Rect{100, 100, 50, 20}));  // a solid is cut to its fill
  EXPECT_EQ(list.commands[1].kind, Kind::Picture);
  EXPECT_EQ(list.commands[1].rect, (Rect{25, 0, 50, 50}));
  // A radial fill leaves the rectangle whole and hands the amount on in the command, unlike the
  // solid bar, whose width became 200 * 0.25 = 50.
  EXPECT_FLOAT_EQ(list.commands[1].fillAmount, 0.5f);
  EXPECT_EQ(list.commands[1].picture, icon.picture);
}

TEST_F(Drawing, CameraMapsTheWorldToTheCanvas) {
  // The default view shows 10 units over 720 px, so one unit is 72 px, with the origin at the
  // canvas centre and y flipped. For (-1, -2) that gives 640 - 72 = 568 and 360 + 144 = 504.
  CameraView view;
  EXPECT_EQ(view.worldToCanvas({0, 0, 0}), (Vec2{640, 360}));
  EXPECT_EQ(view.worldToCanvas({0, 5, 0}), (Vec2{640, 0}));  // the top of 10 visible units
  EXPECT_EQ(view.worldToCanvas({-1, -2, 0}), (Vec2{568, 504}));
  EXPECT_EQ(view.canvasToWorld({568, 504}).y, -2);

  Node& cam = root().createChild("Camera");
  cam.add<Camera>();
  // The camera shares x and y with the reel below, which therefore lands on the canvas centre
  // (640, 360).
  cam.setLocalPosition({2, 1, -10});
  Node& reel = root().createChild("Reel");
  reel.setLocalPosition({2, 1, 0});
  reel.setLocalScale({-2, 1, 1});
  reel.setLocalEuler({0, 0, 30});
  auto& s = reel.add<SpriteRenderer>();
  s.pictureSize = {150, 50};  // 1.5 x 0.5 world units at 100 px per unit
  auto& line = reel.add<LineRenderer>();
  line.useWorldSpace = false;
  line.points = {{0, 0, 0}, {1, 0, 0}};
  line.width = 0.5f;

  kinds();
  ASSERT_EQ(list.commands.size(), 2u);
  const DrawCommand& sprite = list.commands[0];
  // The width is 1.5 units * 2 * 72 = 216 and the height 0.5 * 72 = 36, both centred. The negative
  // scale shows up as flipX and not as a negative width.
  EXPECT_EQ(sprite.rect, (Rect{640 - 108, 360 - 18, 216, 36}));
  // Canvas y grows downwards, so a counter-clockwise turn of 30 degrees in the world gets the
  // opposite sign.
  EXPECT_FLOAT_EQ(sprite.rotation, -30);
  EXPECT_TRUE(sprite.flipX);
  const DrawCommand& l = list.commands[1];
  ASSERT_EQ(l.points.size(), 2u);
  EXPECT_EQ(l.points[0], (Vec2{640, 360}));
  // Local x, doubled and mirrored, then turned 30 degrees: down and to the left on screen.
  EXPECT_NEAR(l.points[1].x, 640 - 144 * 0.8660254f, 1e-3f);
  EXPECT_NEAR(l.points[1].y, 360 + 144 * 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(l.width, 0.5f * 1.5f * 72);
}

TEST_F(Drawing, RebuildingReusesCommandsWithFreshFields) {
  box(canvas, "Text", {0, 0, 10, 10}).add<Label>("hello");
  kinds();
  // The first build left a text command with runs and a font size in the list. The solid built
  // next must show none of that.
  canvas.find("Text")->setActive(false);
  box(canvas, "Solid", {0, 0, 10, 10}).add<UiImage>();
  kinds();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].kind, Kind::Solid);
  EXPECT_TRUE(list.commands[0].runs.empty());
  EXPECT_FLOAT_EQ(list.commands[0].fontSize, DrawCommand{}.fontSize);
}

}  // namespace
