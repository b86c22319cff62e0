#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/resources.h"
#include "platform/sdl/shared_lead.h"
#include "render_support.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

// Pixels of `a` and `b` that differ by more than `tolerance` in a channel.
int differingPixels(const Image& a, const Image& b, int tolerance = 3) {
  if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (!near(a.pixelAt(x, y), b.pixelAt(x, y), tolerance)) ++n;
  return n;
}

// A translucent round badge over stripes: blending shows if the layer were copied wrong.
constexpr const char* kBadgeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">)"
    R"(<circle cx="20" cy="20" r="18" fill="#ffcc00" fill-opacity="0.6"/></svg>)";

DrawCommand pictureCommand(PictureRef p, Rect r, Color tint = {1, 1, 1, 1}) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Picture;
  d.picture = std::move(p);
  d.rect = r;
  d.color = tint;
  return d;
}

DrawCommand text(const std::string& s, Rect r) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Text;
  d.rect = r;
  d.runs = {{s, {1, 1, 1, 1}, true}};
  d.fontSize = 30;
  return d;
}

class StaticLayerTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // As on a GPU, whose output is drawn whole every frame: the layer is what spares it.
    renderer().keepsOutput(false);
    auto badge = std::make_shared<Picture>();
    badge->source = dir_.write("badge.svg", kBadgeSvg);
    badge->width = badge->height = 40;
    badge_ = badge;
  }

  // Still commands: a backdrop, stripes, a clipped translucent picture, text, a line.
  DrawList scene() const {
    DrawList list;
    list.commands = {solid({0, 0, 1280, 720}, {0.1f, 0.1f, 0.3f, 1}),
                     solid({100, 100, 400, 60}, {0.8f, 0.2f, 0.2f, 1}),
                     solid({100, 180, 400, 60}, {0.2f, 0.8f, 0.2f, 0.5f}),
                     pushClip({120, 90, 200, 200}),
                     pictureCommand(badge_, {110, 110, 160, 160}),
                     popClip(),
                     text("STILL 1,234", {600, 100, 400, 60}),
                     pictureCommand(badge_, {700, 300, 90, 90}, {1, 1, 1, 0.5f})};
    DrawCommand line;
    line.kind = DrawCommand::Kind::Line;
    line.points = {{50, 600}, {400, 650}, {800, 580}};
    line.width = 6;
    line.color = {0, 1, 1, 1};
    list.commands.push_back(line);
    return list;
  }

  // Draws `list` for a few frames, so its pictures have the textures of their settled sizes.
  void settle(const DrawList& list) {
    for (int frame = 0; frame < 4; ++frame) (void)render(list);
  }
  // `list` drawn without the layer: the frame before drew something else entirely.
  Image uncached(const DrawList& list) {
    (void)render(DrawList{});
    return render(list);
  }

  TempDir dir_;
  PictureRef badge_;
};

TEST_F(StaticLayerTest, AStillListIsComposedOnceAndDrawsAsItWouldUncached) {
  const DrawList list = scene();
  settle(list);
  const Image reference = uncached(list);
  const int before = renderer().stats().layerCompositions;
  // Still for three frames in a row: composed then, and copied from then on.
  (void)render(list);
  const Image second = render(list);
  EXPECT_EQ(renderer().stats().layerCompositions, before);
  const Image third = render(list);
  EXPECT_EQ(renderer().stats().layerCompositions, before + 1);
  const Image fourth = render(list);
  EXPECT_EQ(renderer().stats().layerCompositions, before + 1);
  for (const Image* shown : {&second, &third, &fourth}) EXPECT_EQ(differingPixels(*shown, reference), 0);
}

struct ChangeCase {
  const char* what;
  size_t index;  // the command that changes
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class LayerChangeTest : public StaticLayerTest, public ::testing::WithParamInterface<ChangeCase> {};

// Whatever command changes, the frame shows the change exactly as an uncached draw would, and
// the layer is composed again to hold what stays.
TEST_P(LayerChangeTest, AChangedCommandShowsAndTheLayerIsComposedAgain) {
  const DrawList still = scene();
  for (int frame = 0; frame < 4; ++frame) (void)render(still);
  DrawList changed = still;
  DrawCommand& c = changed.commands[GetParam().index];
  if (c.kind == DrawCommand::Kind::Text)
    c.runs[0].text = "STILL 5,678";
  else
    c.rect.x += 37;
  const int before = renderer().stats().layerCompositions;
  const Image shown = render(changed);
  Image settled;
  for (int frame = 0; frame < 3; ++frame) settled = render(changed);  // still again: composed anew
  EXPECT_GE(renderer().stats().layerCompositions, before + 1);
  const Image reference = uncached(changed);
  EXPECT_EQ(differingPixels(shown, reference), 0);
  EXPECT_EQ(differingPixels(settled, reference), 0);
  EXPECT_GT(differingPixels(uncached(still), reference), 0) << "the change shows";
}

INSTANTIATE_TEST_SUITE_P(Commands, LayerChangeTest,
                         ::testing::Values(ChangeCase{"the backdrop", 0}, ChangeCase{"a stripe", 2},
                                           ChangeCase{"the clipped picture", 4}, ChangeCase{"the text", 6},
                                           ChangeCase{"the last picture", 7}));

TEST_F(StaticLayerTest, ATailThatMovesEveryFrameLeavesTheStillPartComposedOnce) {
  DrawList list = scene();
  list.commands.push_back(pictureCommand(badge_, {0, 400, 60, 60}));
  settle(list);
  const int before = renderer().stats().layerCompositions;
  std::vector<Image> shown;
  for (int frame = 1; frame <= 8; ++frame) {
    list.commands.back().rect.x = float(frame * 40);
    shown.push_back(render(list));
  }
  EXPECT_EQ(renderer().stats().layerCompositions, before + 1);
  for (int frame = 1; frame <= 8; ++frame) {
    list.commands.back().rect.x = float(frame * 40);
    EXPECT_EQ(differingPixels(shown[size_t(frame - 1)], uncached(list)), 0) << "frame " << frame;
  }
}

// A tail that comes to rest is added to the layer over what it holds: the frames then show
// what an uncached draw shows, translucent pictures blended once.
TEST_F(StaticLayerTest, ATailComingToRestIsAddedOverTheLayer) {
  DrawList list = scene();
  list.commands.push_back(pictureCommand(badge_, {0, 400, 60, 60}, {1, 1, 1, 0.6f}));
  list.commands.push_back(text("TAIL", {300, 400, 200, 60}));
  settle(list);
  for (int frame = 1; frame <= 4; ++frame) {
    list.commands[list.commands.size() - 2].rect.x = float(frame * 40);
    (void)render(list);
  }
  const int before = renderer().stats().layerCompositions;
  std::vector<Image> shown;
  for (int frame = 0; frame < 5; ++frame) shown.push_back(render(list));
  EXPECT_EQ(renderer().stats().layerCompositions, before + 1) << "grown once the tail has rested";
  const Image reference = uncached(list);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(differingPixels(shown[i], reference), 0) << "frame " << i;
}

TEST(SharedLead, StopsAtTheFirstDifferenceAndNeverInsideAClip) {
  const DrawCommand a = solid({0, 0, 10, 10}, {1, 0, 0, 1});
  const DrawCommand b = solid({0, 0, 20, 10}, {1, 0, 0, 1});
  const DrawCommand in = pushClip({0, 0, 50, 50}), out = popClip();
  struct Case {
    const char* what;
    std::vector<DrawCommand> x, y;
    size_t lead;
  };
  const Case cases[] = {
      {"equal lists", {a, a, b}, {a, a, b}, 3},
      {"one longer", {a, a}, {a, a, b}, 2},
      {"differ at the second", {a, b, a}, {a, a, a}, 1},
      {"differ inside a clip: back to before it", {a, in, a, b, out}, {a, in, a, a, out}, 1},
      {"a whole clip shared", {a, in, a, out, b}, {a, in, a, out, a}, 4},
      {"nothing shared", {b}, {a}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(sharedLead(c.x, c.y), c.lead) << c.what;
}

}  // namespace
}  // namespace platform
