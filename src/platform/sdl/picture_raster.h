#pragma once

// Internal to the SDL layer: includes SDL.

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The CPU half of making a picture's texture: decoding and rasterising into 32-bit RGBA
// surfaces. None of it touches the renderer, so it runs on worker threads; the texture is
// made from the surface on the renderer's thread.

// `bytes` of an SVG rasterised `size` pixels wide (byWidth) or high, keeping its proportions.
SurfacePtr rasteriseSvg(const std::vector<uint8_t>& bytes, int size, bool byWidth);
// `bytes` of an SVG at exactly w x h: rasterised to cover both sides, then resampled along the
// side that came out longer, so the picture can be copied without scaling.
SurfacePtr rasteriseSvgExact(const std::vector<uint8_t>& bytes, int w, int h);
// The bytes of a file; nothing when it cannot be opened.
std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& file);
// A PNG or JPEG file as RGBA; null when it cannot be read.
SurfacePtr decodePictureFile(const std::filesystem::path& file);
// `source` resampled (bilinear) to w x h, as RGBA; a copy when the size is already that.
SurfacePtr resampled(SDL_Surface& source, int w, int h);
// True when every pixel of the surface (four bytes a pixel, with alpha) is fully opaque.
bool surfaceOpaque(const SDL_Surface& surface);

}  // namespace platform
