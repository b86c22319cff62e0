// Large pictures drawn faded (a panel fading in or out, scaled while it pops) are made on the
// CPU from the picture's pixels and copied one to one: they must blend as the picture's own
// pixels would, scaled or not, cut by the clip, and the picture must be read back once however
// many frames fade it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "picture_support.h"
#include "render_support.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

constexpr int kW = 300, kH = 200;
constexpr Color kBack{0.08f, 0.16f, 0.24f, 1};

// Colours that change slowly across it and an alpha that rises from a quarter to whole from
// left to right: a swapped channel, a lost alpha or a sample from the wrong place shows.
Image gradient() {
  Image image = makeImage(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      image.setPixel(x, y, {uint8_t(40 + x * 200 / kW), uint8_t(220 - y * 180 / kH), 90, uint8_t(64 + x * 191 / (kW - 1))});
  return image;
}

class FadedPictures : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    source_ = gradient();
    picture_ = pictureAt(dir_.write("gradient.png", pngBytes(source_)), kW, kH);
  }

  DrawList faded(Rect rect, float fade) const {
    DrawCommand d = picture(picture_, rect);
    d.color = {1, 1, 1, fade};
    DrawList list;
    list.commands = {solid({0, 0, 1280, 720}, kBack), d};
    return list;
  }

  // The output pixel at (x, y) as the picture's pixel under it blends over the background.
  Pixel expected(Rect rect, float fade, int x, int y) const {
    const int u = std::clamp(int(std::floor((float(x) + 0.5f - rect.x) * kW / rect.w)), 0, kW - 1);
    const int v = std::clamp(int(std::floor((float(y) + 0.5f - rect.y) * kH / rect.h)), 0, kH - 1);
    const Pixel s = source_.pixelAt(u, v);
    const float a = float(s.a) / 255 * fade;
    auto mix = [&](float back, uint8_t c) { return uint8_t(std::lround(back * 255 * (1 - a) + float(c) * a)); };
    return {mix(kBack.r, s.r), mix(kBack.g, s.g), mix(kBack.b, s.b), 255};
  }

  TempDir dir_;
  Image source_;
  PictureRef picture_;
};

TEST_F(FadedPictures, BlendAsTheirOwnPixelsWouldScaledOrNot) {
  struct FadeCase {
    const char* what;
    Rect rect;
    float fade;
  };
  const FadeCase cases[] = {
      {"at its own size, half faded", {100, 50, kW, kH}, 0.5f},
      {"at its own size, nearly gone", {100, 50, kW, kH}, 0.1f},
      {"shrunk as it pops, between pixels", {110.5f, 60.25f, 270, 180}, 0.6f},
      {"magnified", {80, 40, 330, 220}, 0.8f},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = renderer().stats().fadedOnCpu;
    const Image out = render(faded(c.rect, c.fade));
    EXPECT_EQ(renderer().stats().fadedOnCpu, before + 1) << "faded on the CPU";
    for (int i = 1; i < 8; ++i)
      for (int j = 1; j < 6; ++j) {
        const int x = int(c.rect.x + c.rect.w * float(i) / 8), y = int(c.rect.y + c.rect.h * float(j) / 6);
        const Pixel want = expected(c.rect, c.fade, x, y), got = out.pixelAt(x, y);
        EXPECT_TRUE(near(got, want, 4)) << x << "," << y << ": " << str(got) << " expected " << str(want);
      }
    const Pixel outside = out.pixelAt(int(c.rect.x) - 4, int(c.rect.y) + 20);
    EXPECT_TRUE(near(outside, {20, 41, 61, 255}, 1)) << "beside it: " << str(outside);
  }
}

// Cut by a clip, only the part inside shows, as the same pixels the whole draw gives there.
TEST_F(FadedPictures, ACutPictureShowsThePartInsideTheClip) {
  const Rect rect{110.5f, 60.25f, 270, 180};
  const Image whole = render(faded(rect, 0.7f));
  DrawList cut = faded(rect, 0.7f);
  cut.commands.insert(cut.commands.begin() + 1, pushClip({200, 100, 60, 50}));
  cut.commands.push_back(popClip());
  const Image part = render(cut);
  int differing = 0;
  for (int y = 60; y < 250; ++y)
    for (int x = 100; x < 390; ++x) {
      const bool inside = x >= 200 && x < 260 && y >= 100 && y < 150;
      const Pixel want = inside ? whole.pixelAt(x, y) : Pixel{20, 41, 61, 255};
      differing += !near(part.pixelAt(x, y), want, 1);
    }
  EXPECT_EQ(differing, 0);
}

// A pop fades the same picture over many frames: its pixels are read back once, and a frame
// that draws it unfaded reads nothing.
TEST_F(FadedPictures, APictureFadingOverManyFramesIsReadBackOnce) {
  const int before = renderer().stats().pixelReadBacks;
  for (int frame = 1; frame <= 12; ++frame) render(faded({100, 50, kW, kH}, std::min(1.f, float(frame) / 10)));
  EXPECT_EQ(renderer().stats().pixelReadBacks, before + 1);
}

}  // namespace
}  // namespace platform
