#include "platform/sdl/picture_textures.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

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

}  // namespace
}  // namespace platform
