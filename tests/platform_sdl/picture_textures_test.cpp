#include "platform/sdl/picture_textures.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>
#include <vector>

namespace platform {
namespace {

// The textures of one picture on SDL's software renderer over a surface of its own.
class PictureTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(target_);
    r_ = SDL_CreateSoftwareRenderer(target_.get());
    ASSERT_NE(r_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    entry_.release();
    if (r_) SDL_DestroyRenderer(r_);
  }
  PictureTexture made(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    return textureOf(r_, *s);
  }
  SurfacePtr target_;
  SDL_Renderer* r_ = nullptr;
  PictureTextures entry_;
};

// A sequence's frame can be made both ahead of the sequence and with its folder; the second
// copy must not be held beside the first, nor take its place while the first is drawn.
TEST_F(PictureTexturesTest, ASizeMadeTwiceIsHeldOnce) {
  const PictureTexture first = made(120, 40);
  const PictureTexture& kept = entry_.keep(120, 40, true, first, 1);
  EXPECT_EQ(kept.texture, first.texture);
  const PictureTexture& again = entry_.keep(120, 40, true, made(120, 40), 2);
  EXPECT_EQ(again.texture, first.texture) << "the texture kept first stays";
  EXPECT_EQ(entry_.sized.size(), 1u);
  EXPECT_EQ(entry_.bytes(), size_t(120) * 40 * 4);
  // Another size, or the same pixels as a stepped raster, is a texture of its own.
  (void)entry_.keep(120, 40, false, made(120, 40), 3);
  (void)entry_.keep(60, 20, true, made(60, 20), 4);
  EXPECT_EQ(entry_.sized.size(), 3u);
  EXPECT_EQ(entry_.bytes(), size_t(120) * 40 * 4 * 2 + size_t(60) * 20 * 4);
}

// Whatever format a picture's pixels come in, its texture is in the output's own format (so
// the software renderer copies it without converting each pixel) and shows the same pixels;
// a wholly opaque one is known as such in either format, so it is copied without blending.
TEST_F(PictureTexturesTest, TexturesAreInTheOutputsFormatAndShowTheSamePixels) {
  struct Case {
    const char* what;
    Uint32 format;
    SDL_Color fill, corner;  // corner: the top left pixel's colour
    bool opaque;
  };
  const Case cases[] = {
      {"opaque RGBA", SDL_PIXELFORMAT_RGBA32, {200, 100, 50, 255}, {10, 220, 130, 255}, true},
      {"RGBA with one translucent pixel", SDL_PIXELFORMAT_RGBA32, {200, 100, 50, 255}, {10, 220, 130, 77}, false},
      {"opaque ARGB", SDL_PIXELFORMAT_ARGB8888, {30, 60, 240, 255}, {250, 5, 90, 255}, true},
      {"ARGB with one translucent pixel", SDL_PIXELFORMAT_ARGB8888, {30, 60, 240, 255}, {250, 5, 90, 1}, false},
      {"BGRA, all translucent", SDL_PIXELFORMAT_BGRA32, {90, 180, 20, 128}, {0, 0, 0, 0}, false},
  };
  const int w = 9, h = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, c.format));
    ASSERT_TRUE(s);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, c.fill.r, c.fill.g, c.fill.b, c.fill.a));
    SDL_Rect corner{0, 0, 1, 1};
    SDL_FillRect(s.get(), &corner, SDL_MapRGBA(s->format, c.corner.r, c.corner.g, c.corner.b, c.corner.a));
    const PictureTexture t = textureOf(r_, *s);
    ASSERT_TRUE(t);
    Uint32 format = 0;
    SDL_QueryTexture(t.texture, &format, nullptr, nullptr, nullptr);
    EXPECT_EQ(format, kTextureFormat);
    EXPECT_EQ(t.opaque, c.opaque);
    // Copied as it is onto a clear target, every pixel reads back as it was made.
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect to{0, 0, w, h};
    ASSERT_EQ(SDL_RenderCopy(r_, t.texture, nullptr, &to), 0);
    std::vector<Uint8> shown(size_t(w) * h * 4);
    ASSERT_EQ(SDL_RenderReadPixels(r_, &to, SDL_PIXELFORMAT_RGBA32, shown.data(), w * 4), 0);
    for (int i = 0; i < w * h; ++i) {
      const SDL_Color want = i == 0 ? c.corner : c.fill;
      const Uint8* p = &shown[size_t(i) * 4];
      EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{want.r, want.g, want.b, want.a}))
          << "pixel " << i;
    }
    SDL_DestroyTexture(t.texture);
  }
}

}  // namespace
}  // namespace platform
