/*
 * Checks the boxes that FrameDamage finds between two command lists, and how it merges them. Small
 * hand-made frames pin down where damage must and must not be. A tiny software canvas then serves
 * as the judge for random edits: it draws the old frame, repaints the new list inside the boxes
 * only, and must match the new frame drawn from scratch. The last tests cover merging, which
 * trades fewer boxes for more redrawn area.
 */
#include "platform/sdl/frame_damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace platform {
namespace {

constexpr int kW = 64, kH = 48;
const PixelBox kOutput{0, 0, kW, kH};

// Rounds outwards, so a pixel touched only in part still counts: x 0.5 with width 2 covers pixels
// 0 to 2, a width of 3.
PixelBox pixelsOf(Rect r) {
  const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
  return {x0, y0, int(std::ceil(r.x + r.w)) - x0, int(std::ceil(r.y + r.h)) - y0};
}

// Nothing in these tests draws outside its own rect, so a command's reach is just its pixels.
PixelBox reachOf(const DrawCommand& c) { return pixelsOf(c.rect); }

std::vector<PixelBox> damageOf(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& now) {
  return FrameDamage::between(before, now, kOutput, pixelsOf, reachOf);
}

DrawCommand solid(Rect r, float red, float alpha = 1) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Solid;
  c.rect = r;
  c.color = {red, 0, 0, alpha};
  return c;
}

DrawCommand clip(Rect r) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::PushClip;
  c.rect = r;
  return c;
}

DrawCommand unclip() {
  DrawCommand c;
  c.kind = DrawCommand::Kind::PopClip;
  return c;
}

// A stand-in renderer whose result depends on the order of the commands over a pixel, as
// blending does: each covering command folds its colour into the pixel.
struct Canvas {
  // One value per pixel, row by row; 0 means nothing has been drawn there.
  std::vector<uint32_t> px = std::vector<uint32_t>(kW * kH, 0);

  void paint(const std::vector<DrawCommand>& list, PixelBox within) {
    // The bottom entry is the area being painted. It is never popped, so clips.back() is valid
    // even when a list has more pops than pushes.
    std::vector<PixelBox> clips{intersect(kOutput, within)};
    for (const DrawCommand& c : list) {
      if (c.kind == DrawCommand::Kind::PushClip) {
        // A nested clip can only narrow the one around it.
        clips.push_back(intersect(clips.back(), pixelsOf(c.rect)));
        continue;
      }
      if (c.kind == DrawCommand::Kind::PopClip) {
        if (clips.size() > 1) clips.pop_back();
        continue;
      }
      // As the renderer does: nothing for a transparent or empty rect.
      if (c.color.a <= 0 || c.rect.w <= 0 || c.rect.h <= 0) continue;
      const PixelBox b = intersect(pixelsOf(c.rect), clips.back());
      // The added 1 lets a command with no red leave a mark too. Red 0.2 gives ink 201 and red 0.3
      // gives 301; folded in that order they make 201 * 31 + 301 = 6532, in the other order 9532,
      // so a wrong order shows.
      const uint32_t ink = uint32_t(std::lround(c.color.r * 1000)) + 1;
      for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) px[size_t(y * kW + x)] = px[size_t(y * kW + x)] * 31u + ink;
    }
  }

  // What a partial draw does: each box cleared and the whole list drawn again inside it.
  void repaint(const std::vector<DrawCommand>& list, const std::vector<PixelBox>& boxes) {
    // Boxes may overlap: each one is cleared just before it is painted, so shared pixels are not
    // folded twice.
    for (PixelBox b : boxes) {
      const PixelBox in = intersect(b, kOutput);
      for (int y = in.y; y < in.y + in.h; ++y)
        for (int x = in.x; x < in.x + in.w; ++x) px[size_t(y * kW + x)] = 0;
      paint(list, in);
    }
  }
};

Canvas drawn(const std::vector<DrawCommand>& list) {
  Canvas c;
  c.paint(list, kOutput);
  return c;
}

// Pixels under several boxes count once for each box, as they would be redrawn each time.
long long areaSum(const std::vector<PixelBox>& boxes) {
  long long n = 0;
  for (PixelBox b : boxes) n += areaOf(b);
  return n;
}

// The boxes need only cover the area together; no single one has to hold all of it.
bool covers(const std::vector<PixelBox>& boxes, PixelBox area) {
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) {
      bool in = false;
      for (PixelBox b : boxes) in = in || (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h);
      if (!in) return false;
    }
  return true;
}

TEST(FrameDamage, AnUnchangedFrameHasNone) {
  const std::vector<DrawCommand> list{solid({0, 0, 64, 48}, 0.1f), clip({8, 8, 20, 20}), solid({4, 4, 30, 30}, 0.2f),
                                      unclip(), solid({40, 10, 5, 5}, 0.3f)};
  EXPECT_TRUE(damageOf(list, list).empty());
}

TEST(FrameDamage, IsWhereTheChangeIsAndNoWhereElse) {
  const std::vector<DrawCommand> base{solid({0, 0, 64, 48}, 0.1f), solid({10, 10, 8, 8}, 0.2f),
                                      clip({30, 0, 10, 48}), solid({25, 20, 30, 6}, 0.3f), unclip(),
                                      solid({50, 40, 4, 4}, 0.4f)};
  // mustCover guards against damage that is missed, atMost against redrawing far more than the
  // change needs.
  struct Case {
    const char* name;
    std::vector<DrawCommand> now;
    std::vector<PixelBox> mustCover;
    long long atMost;
  };
  auto with = [&](size_t i, DrawCommand c) {
    auto l = base;
    l[i] = c;
    return l;
  };
  // The command in the clip spans x 25 to 55, but the clip lets only 30 to 40 through, so the
  // seven-row version shows as 10 by 7. Moving the clip to 31 uncovers column 40 and hides column
  // 30, hence a box 11 wide. The doubled limits leave room for the old and new areas to be
  // reported separately.
  const std::vector<Case> cases{
      {"moved: where it was and where it is", with(1, solid({12, 14, 8, 8}, 0.2f)),
       {{10, 10, 8, 8}, {12, 14, 8, 8}}, 64 + 64},
      {"recoloured under nothing", with(5, solid({50, 40, 4, 4}, 0.9f)), {{50, 40, 4, 4}}, 16},
      {"changed inside a clip: only within the clip", with(3, solid({25, 20, 30, 7}, 0.3f)),
       {{30, 20, 10, 7}}, 10 * 7 * 2},
      {"the clip itself moved", with(2, clip({31, 0, 10, 48})), {{30, 20, 11, 6}}, 10 * 6 * 2},
      {"a transparent command added", [&] {
         auto l = base;
         l.push_back(solid({0, 0, 64, 48}, 0.5f, 0));
         return l;
       }(), {}, 0},
  };
  for (const Case& c : cases) {
    const std::vector<PixelBox> d = damageOf(base, c.now);
    for (PixelBox must : c.mustCover) EXPECT_TRUE(covers(d, must)) << c.name;
    EXPECT_LE(areaSum(FrameDamage::merged(d, 6)), c.atMost) << c.name;
  }
}

TEST(FrameDamage, TwoUnchangedCommandsThatSwapPlacesDamageTheirOverlap) {
  // The squares share x and y from 10 to 20. Neither command changed, but the one on top there
  // did, so comparing commands without their order would miss it.
  const DrawCommand a = solid({0, 0, 20, 20}, 0.2f), b = solid({10, 10, 20, 20}, 0.3f);
  const std::vector<PixelBox> d = damageOf({a, b}, {b, a});
  EXPECT_TRUE(covers(d, {10, 10, 10, 10}));
}

// Random frames and random edits of them: redrawing only the damage must always give the
// frame drawn whole.
TEST(FrameDamage, RedrawingOnlyTheDamageGivesTheWholeFrame) {
  // A fixed seed repeats the same rounds on every run, so a failing round can be run again.
  std::mt19937 rng(7);
  // Gives -4 to n, with a half added about every other time, so rects hang over the edges and fall
  // between pixels.
  auto coord = [&](int n) { return float(std::uniform_int_distribution<int>(-4, n)(rng)) + (rng() % 2 ? 0.5f : 0); };
  auto randomSolid = [&] {
    // Sizes run from 1 to 35.5, and about one command in ten is fully transparent and must cause
    // no trouble.
    return solid({coord(kW), coord(kH), coord(30) + 5, coord(30) + 5}, float(rng() % 8) / 8, rng() % 10 ? 1.f : 0.f);
  };
  auto randomList = [&] {
    std::vector<DrawCommand> l{solid({0, 0, kW, kH}, 0.05f)};
    // Counts the clips still open, so that a pop is added only when there is one to close and the
    // rest are closed at the end.
    int open = 0;
    for (int i = 0, n = int(rng() % 14); i < n; ++i) {
      const unsigned k = rng() % 8;
      if (k == 0) {
        l.push_back(clip({coord(kW), coord(kH), coord(kW), coord(kH)}));
        ++open;
      } else if (k == 1 && open > 0) {
        l.push_back(unclip());
        --open;
      } else {
        l.push_back(randomSolid());
      }
    }
    while (open-- > 0) l.push_back(unclip());
    return l;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::vector<DrawCommand> before = randomList();
    std::vector<DrawCommand> now = before;
    for (int edits = 1 + int(rng() % 3); edits > 0 && now.size() > 1; --edits) {
      // Index 0 is never picked, so the full-size background stays first and unchanged. The size
      // check in the loop also keeps this modulo from dividing by zero.
      const size_t i = 1 + rng() % (now.size() - 1);
      switch (rng() % 5) {
        case 0:  // moved or resized, a clip too
          now[i].rect.x += coord(6) - 2;
          // The height can drop to zero or below, which the canvas treats as drawing nothing.
          now[i].rect.h += coord(4);
          break;
        case 1:
          now[i].color.r = float(rng() % 8) / 8;
          break;
        case 2:
          // Only solids are erased, so clip commands keep their number.
          if (now[i].kind == DrawCommand::Kind::Solid) now.erase(now.begin() + std::ptrdiff_t(i));
          break;
        case 3:
          now.insert(now.begin() + std::ptrdiff_t(i), randomSolid());
          break;
        default:
          // This can put a pop ahead of its push, which leaves the clips out of balance; the
          // canvas ignores a pop that has nothing to close.
          if (i + 1 < now.size()) std::swap(now[i], now[i + 1]);
          break;
      }
    }
    const std::vector<PixelBox> raw = damageOf(before, now);
    // Both forms must hold: the boxes as found, and the same boxes squeezed into at most three.
    for (const std::vector<PixelBox>& boxes : {raw, FrameDamage::merged(raw, 3)}) {
      // Starts from the old frame, so any changed pixel outside the boxes keeps its old value and
      // shows up in the comparison.
      Canvas partial = drawn(before);
      partial.repaint(now, boxes);
      if (partial.px != drawn(now).px) {
        auto show = [](const std::vector<DrawCommand>& l) {
          std::string out;
          for (auto& c : l)
            out += std::to_string(int(c.kind)) + ":" + std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + "," +
                   std::to_string(c.rect.w) + "," + std::to_string(c.rect.h) + " c" + std::to_string(c.color.r) + "a" +
                   std::to_string(c.color.a) + "\n";
          return out;
        };
        std::string b;
        for (auto x : boxes) b += std::to_string(x.x) + "," + std::to_string(x.y) + "," + std::to_string(x.w) + "," + std::to_string(x.h) + "; ";
        FAIL() << "round " << round << "\nbefore\n" << show(before) << "now\n" << show(now) << "boxes " << b;
      }
    }
  }
}

TEST(FrameDamage, MergingJoinsNeighboursAndKeepsFarBoxesApart) {
  struct Case {
    const char* name;
    std::vector<PixelBox> boxes;
    size_t maxBoxes;
    size_t expected;
  };
  // In the chain the first two boxes are 30 pixels apart, but the third spans x 8 to 42 and
  // overlaps both, so all three must end up as one. In the row of four, equal gaps of 18 pixels
  // keep them apart until the limit of three forces one join.
  const std::vector<Case> cases{
      {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, 6, 1},
      {"nearly touching", {{0, 0, 10, 10}, {14, 0, 10, 10}}, 6, 1},
      {"far apart", {{0, 0, 10, 10}, {40, 30, 10, 10}}, 6, 2},
      {"a chain joined through its middle", {{0, 0, 10, 10}, {40, 0, 10, 10}, {8, 0, 34, 4}}, 6, 1},
      {"more than allowed join the closest", {{0, 0, 2, 2}, {20, 0, 2, 2}, {40, 0, 2, 2}, {60, 0, 2, 2}}, 3, 3},
      {"at most one", {{0, 0, 2, 2}, {20, 0, 2, 2}, {40, 0, 2, 2}}, 1, 1},
      {"empty ones dropped", {{0, 0, 0, 10}, {5, 5, 3, 0}}, 6, 0},
  };
  for (const Case& c : cases) {
    const std::vector<PixelBox> m = FrameDamage::merged(c.boxes, c.maxBoxes);
    EXPECT_EQ(m.size(), c.expected) << c.name;
    EXPECT_LE(m.size(), std::max<size_t>(c.maxBoxes, 1)) << c.name;
    for (PixelBox b : c.boxes) {
      if (!isEmpty(b)) {
        EXPECT_TRUE(covers(m, b)) << c.name;
      }
    }
  }
}

// Two characters flying by on either side of the screen and a few small changes between:
// too many boxes for the passes allowed, yet joining them all would redraw most of the
// screen, which then is drawn whole.
TEST(FrameDamage, TooManyBoxesStillKeepFarClustersApart) {
  const PixelBox screen{0, 0, 1280, 720};
  // The nine boxes add up to 86,500 pixels, while a single box round them all would be 1220 by
  // 630, or 768,600 of the screen's 921,600.
  const std::vector<PixelBox> boxes{{20, 100, 170, 170},  {1000, 80, 240, 190}, {300, 600, 40, 40},
                                    {420, 610, 40, 40},   {540, 600, 40, 40},   {660, 610, 40, 40},
                                    {780, 600, 40, 40},   {900, 610, 40, 40},   {600, 20, 80, 30}};
  const std::vector<PixelBox> m = FrameDamage::merged(boxes, 6);
  ASSERT_LE(m.size(), 6u);
  for (PixelBox b : boxes) EXPECT_TRUE(covers(m, b));
  // The limit is 230,400 pixels, which leaves room to join the small boxes in the middle but not
  // to span the whole group.
  EXPECT_LT(areaSum(m), areaOf(screen) / 4);
}

}  // namespace
}  // namespace platform
