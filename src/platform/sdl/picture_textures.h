#pragma once

// Internal to the SDL layer: includes SDL.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/image.h"
#include "platform/sdl/picture_raster.h"
#include "platform/sdl/turned_image.h"

namespace platform {

// A texture and what drawing it needs to know: whether every pixel is opaque (so it can be
// copied without blending) and the size of the picture it is made for. A cropped texture
// holds only `content` of that size, the part that shows anything (picture_crop.h); the
// rest is wholly clear.
struct PictureTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool opaque = false;
  PixelBox hole;  // wholly transparent pixels a copy at this size may skip (picture_hole.h)
  PixelBox content;  // empty when the texture holds all of width x height
  explicit operator bool() const { return texture != nullptr; }
  bool cropped() const { return content.w > 0 && content.h > 0; }
  // The texture's own pixels.
  int storedWidth() const { return cropped() ? content.w : width; }
  int storedHeight() const { return cropped() ? content.h : height; }
};

// The format picture textures are made in: that of the output (and of the still layer and
// composed textures). SDL's software renderer copies a texture of its target's own format
// row by row and blends it on its fast path; any other format it converts pixel by pixel on
// every copy.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Makes a texture of the surface (converted to kTextureFormat first when it is in another);
// null texture on failure. With `crop`, a large surface with wide clear margins keeps only
// the part that shows.
PictureTexture textureOf(SDL_Renderer* r, const SDL_Surface& surface, bool crop = false);
// The surface in kTextureFormat, so that making its texture later copies it as it is (done
// on the thread that made it); null stays null, and null when it cannot be converted.
SurfacePtr inTextureFormat(SurfacePtr surface);
// An RGBA surface holding a copy of the image's pixels.
SurfacePtr surfaceOf(const Image& image);

// What a picture's `texture` slot holds: its textures on one renderer. A picture keeps its
// texture at its own size (files of pixels), at stepped sizes (SVG while its size changes)
// and at exact drawn sizes (once a size has held for a few frames, or prepared ahead), so
// that most copies are one to one. Textures are freed with the last reference to the picture,
// unless that renderer has gone (and took them with it).
struct PictureTextures {
  std::weak_ptr<int> owner;
  bool svg = false;
  bool failed = false;
  // Made from a file alone, so its textures can be dropped and made again from it.
  bool fromFile = false;
  std::vector<uint8_t> svgBytes;
  std::optional<Image> pixels;  // a generated picture's own pixels
  PictureTexture native;
  // A composed picture's pixels as last composed, blue first (the order of the output), for
  // turning it on the CPU.
  std::optional<Image> composedBgra;

  // A stepped SVG raster (`exact` false; w is the size and h 1 when rasterised by height)
  // or an exact copy of w x h.
  struct Sized {
    int w, h;
    bool exact;
    PictureTexture texture;
    uint64_t used;
  };
  std::vector<Sized> sized;

  // Drawn sizes asked for lately, to tell a size that holds from one passing in a tween: a
  // tween's tail moves by less than a pixel a frame, so the size is kept unrounded.
  struct Seen {
    float w, h;
    uint64_t lastFrame;
    int frames;
  };
  std::vector<Seen> seen;

  // The folders of later pictures this picture belongs to or starts, and whose list they are.
  const void* laterBy = nullptr;
  std::vector<size_t> laterFolders;

  static constexpr size_t kMaxSizes = 8;
  static constexpr size_t kMaxSmallSizes = 48;
  static constexpr long kSmallPixels = 1 << 20;  // in all, for the small ones
  // Frames in a row a size must be drawn at before it gets an exact texture of its own.
  static constexpr int kStableFrames = 3;

  // The texture kept for that key, marked as used at `tick`; null when there is none.
  const PictureTexture* find(int w, int h, bool exact, uint64_t tick);
  // An exact-size texture a pixel or so off w x h, as the same picture resting a fraction
  // of a pixel elsewhere covers; null when there is none.
  const PictureTexture* findNearExact(int w, int h, int slack, uint64_t tick);
  // The texture nearest w x h within `factor` of it either way, marked as used: the smallest
  // that covers it, else the largest below it. Null when there is none.
  const PictureTexture* closest(float w, float h, float factor, uint64_t tick);
  // Keeps `t` under that key, dropping the least recently used sizes when there are many
  // (a few large, or many small: a shrinking particle passes through every small size). A key
  // kept already keeps its texture and `t` is destroyed.
  const PictureTexture& keep(int w, int h, bool exact, PictureTexture t, uint64_t tick);
  // Notes that the picture is drawn w x h in `frame`; true once that has held for kStableFrames.
  bool holds(float w, float h, uint64_t frame);

  // Drops the sized textures but those of `kept` (a scene's sizes of this picture).
  struct SizeKey {
    int w, h;
    bool exact;
  };
  void keepOnly(const std::vector<SizeKey>& kept);
  // Drops the texture kept under that key (`native` for the picture's own size).
  void releaseSize(int w, int h, bool exact, bool native);

  // Bytes held for this picture: its textures (four a pixel; on the software renderer they
  // are plain memory) and the pixels and SVG source kept beside them.
  size_t bytes() const;

  void release();
  ~PictureTextures();
};

}  // namespace platform
