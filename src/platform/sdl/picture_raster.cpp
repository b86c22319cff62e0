/*
 * Turns SVG bytes, picture files and existing surfaces into 32-bit RGBA surfaces in memory. Loader
 * results pass through asRgba, so callers get one pixel layout whatever the source held. An
 * exact-size SVG is rasterised first and then resampled if its proportions differ from the
 * request. Failure comes back as a null pointer, and no state is kept between calls.
 */
#include "platform/sdl/picture_raster.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace platform {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

// Takes ownership of `s`: it is handed back as it is or freed after conversion, even when the
// conversion fails.
SurfacePtr asRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == kFormat) return SurfacePtr(s);
  SurfacePtr converted(SDL_ConvertSurfaceFormat(s, kFormat, 0));
  SDL_FreeSurface(s);
  return converted;
}

}  // namespace

SurfacePtr rasteriseSvg(const std::vector<uint8_t>& bytes, int size, bool byWidth) {
  if (bytes.empty() || size <= 0) return nullptr;
  // What is no SVG at all is refused here: the loader keeps its parse of such a file (a
  // picture of no size) when it gives up on it.
  static constexpr std::string_view kSvgTag = "<svg";
  if (std::search(bytes.begin(), bytes.end(), kSvgTag.begin(), kSvgTag.end()) == bytes.end()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return nullptr;
  // A side of 0 is worked out by the loader from the SVG's proportions.
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, byWidth ? size : 0, byWidth ? 0 : size);
  SDL_RWclose(rw);
  return asRgba(s);
}

SurfacePtr rasteriseSvgExact(const std::vector<uint8_t>& bytes, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  // Rasterised by width first; when that leaves the height short, by height instead, so the
  // resampling only ever shrinks.
  SurfacePtr s = rasteriseSvg(bytes, w, true);
  // For 200 x 100 from a 4:1 SVG, the width pass gives 200 x 50, so the height pass gives 400 x
  // 100, which is then shrunk to 200 wide.
  if (s && s->h < h) s = rasteriseSvg(bytes, h, false);
  if (!s) return nullptr;
  if (s->w == w && s->h == h) return s;
  return resampled(*s, w, h);
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

SurfacePtr decodePictureFile(const std::filesystem::path& file) { return asRgba(IMG_Load(file.c_str())); }

SurfacePtr resampled(SDL_Surface& source, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat));
  if (!out) return nullptr;
  // Without this an alpha surface would be blended onto the clear target instead of copied. The
  // mode stays set on `source`.
  SDL_SetSurfaceBlendMode(&source, SDL_BLENDMODE_NONE);
  const int done = source.w == w && source.h == h ? SDL_BlitSurface(&source, nullptr, out.get(), nullptr)
                                                  : SDL_SoftStretchLinear(&source, nullptr, out.get(), nullptr);
  if (done != 0) return nullptr;
  return out;
}

bool surfaceOpaque(const SDL_Surface& s) {
  const Uint32 alpha = s.format->Amask;
  if (s.format->BytesPerPixel != 4 || alpha == 0) return false;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = static_cast<const Uint8*>(s.pixels) + ptrdiff_t(y) * s.pitch;
    for (int x = 0; x < s.w; ++x) {
      Uint32 p;
      std::memcpy(&p, row + ptrdiff_t(x) * 4, 4);
      if ((p & alpha) != alpha) return false;
    }
  }
  return true;
}

}  // namespace platform
