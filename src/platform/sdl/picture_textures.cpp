/*
 * Makes renderer textures from surfaces and keeps a picture's textures by size. textureOf brings
 * pixels to one format, optionally crops clear margins, and records what a draw can skip. The
 * methods of PictureTextures share the `sized` list: lookups stamp an entry with the caller's
 * tick, and keep evicts by that stamp. holds tracks separately how long a drawn size has lasted.
 * The struct owns its texture handles, so code that drops an entry must destroy its texture too.
 */
#include "platform/sdl/picture_textures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/picture_crop.h"
#include "platform/sdl/picture_hole.h"

namespace platform {

namespace {

// Calls find(width, height, alpha) with a reader of the surface's alpha (0 or not); empty
// when the surface has none.
template <class Find>
PixelBox findInAlpha(const SDL_Surface& s, Find find) {
  // The reader below copies four bytes a pixel and tests the alpha mask, so other layouts give an
  // empty box.
  if (s.format->BytesPerPixel != 4 || s.format->Amask == 0) return {};
  const auto* pixels = static_cast<const uint8_t*>(s.pixels);
  const uint32_t mask = s.format->Amask;
  // The reader borrows the surface's pixels and this function's locals, so `find` must not keep it
  // after returning.
  return find(s.w, s.h, [&](int x, int y) {
    uint32_t p;
    std::memcpy(&p, pixels + ptrdiff_t(y) * s.pitch + ptrdiff_t(x) * 4, 4);
    return int((p & mask) != 0);
  });
}

PixelBox holeOf(const SDL_Surface& s) {
  return findInAlpha(s, [](int w, int h, auto alpha) { return transparentHole(w, h, alpha); });
}

// A copy of the surface in kTextureFormat; null when it cannot be made.
SurfacePtr converted(const SDL_Surface& s) {
  return SurfacePtr(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&s), kTextureFormat, 0));
}

PixelBox boundsOf(const SDL_Surface& s) {
  return findInAlpha(s, [](int w, int h, auto alpha) { return shownBounds(w, h, alpha); });
}

}  // namespace

// Works by calling itself: once to change format, once for the cropped part. With a 1000 x 800
// surface whose content is 600 x 500 at (200, 100), the texture is 600 x 500 while width and
// height say 1000 x 800. `opaque` and `hole` come from the inner call, so they describe the stored
// part, with the hole measured from that part's corner.
PictureTexture textureOf(SDL_Renderer* r, const SDL_Surface& surface, bool crop) {
  if (surface.format->format != kTextureFormat) {
    const SurfacePtr copy = converted(surface);
    return copy ? textureOf(r, *copy, crop) : PictureTexture{};
  }
  const PixelBox content = crop ? boundsOf(surface) : PixelBox{};
  if (content.w > 0 && content.h > 0) {
    // The shown part, as a surface over the same pixels.
    const auto* first = static_cast<uint8_t*>(surface.pixels) + ptrdiff_t(content.y) * surface.pitch +
                        ptrdiff_t(content.x) * 4;
    // Borrows the pixels without copying. The full surface's pitch is kept so each row steps over
    // the margins, and freeing `part` leaves the pixels alone.
    SurfacePtr part(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(first), content.w, content.h, 32,
                                                        surface.pitch, surface.format->format));
    if (part) {
      PictureTexture t = textureOf(r, *part);
      if (t) {
        t.width = surface.w;
        t.height = surface.h;
        t.content = content;
        return t;
      }
    }
  }
  // Also reached when the cropped texture could not be made, so cropping can fail without losing
  // the picture.
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, const_cast<SDL_Surface*>(&surface));
  if (!t) return {};
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  // An opaque surface has no clear pixels, so the search for a hole is skipped.
  const bool opaque = surfaceOpaque(surface);
  return {t, surface.w, surface.h, opaque, opaque ? PixelBox{} : holeOf(surface), {}};
}

SurfacePtr inTextureFormat(SurfacePtr surface) {
  if (!surface || surface->format->format == kTextureFormat) return surface;
  return converted(*surface);
}

SurfacePtr surfaceOf(const Image& image) {
  if (image.empty()) return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return nullptr;
  // Copied row by row because the surface's pitch may be wider than the image's tightly packed
  // rows.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(static_cast<Uint8*>(s->pixels) + ptrdiff_t(y) * s->pitch,
                image.rgba.data() + size_t(y) * size_t(image.width) * 4, size_t(image.width) * 4);
  return s;
}

// The pointer leads into `sized`, so it holds only until an entry is added or removed.
const PictureTexture* PictureTextures::find(int w, int h, bool exact, uint64_t tick) {
  for (auto& s : sized)
    if (s.w == w && s.h == h && s.exact == exact) {
      s.used = tick;
      return &s.texture;
    }
  return nullptr;
}

// Takes the first entry within `slack` on both sides, not the nearest. With a slack of 1, a 201 x
// 99 texture serves 200 x 100.
const PictureTexture* PictureTextures::findNearExact(int w, int h, int slack, uint64_t tick) {
  for (auto& s : sized)
    if (s.exact && std::abs(s.w - w) <= slack && std::abs(s.h - h) <= slack) {
      s.used = tick;
      return &s.texture;
    }
  return nullptr;
}

const PictureTexture* PictureTextures::closest(float w, float h, float factor, uint64_t tick) {
  // The smallest that covers w x h, else the largest a little smaller.
  Sized* best = nullptr;
  bool covers = false;
  for (auto& s : sized) {
    const float tw = float(s.texture.width), th = float(s.texture.height);
    // With w = 100 and a factor of 2, widths from 50 to 200 pass. Height has a lower limit only.
    if (tw > w * factor || tw * factor < w || th * factor < h) continue;
    // Half a pixel of tolerance lets a texture of 100 count as covering a drawn size of 100.4.
    const bool c = tw + 0.5f >= w && th + 0.5f >= h;
    const float bw = best ? float(best->texture.width) : 0;
    // A covering texture beats one that falls short; among covering ones the narrower wins, among
    // the others the wider. Asked for 100 and meeting widths 80, 150 and 120 in turn, it picks 80,
    // then 150, then ends on 120.
    if (!best || (c && (!covers || tw < bw)) || (!c && !covers && tw > bw)) {
      best = &s;
      covers = c;
    }
  }
  if (!best) return nullptr;
  best->used = tick;
  return &best->texture;
}

// Takes over `t` whichever way it goes: stored, or destroyed when the key is already there. The
// reference returned is good until `sized` next changes.
const PictureTexture& PictureTextures::keep(int w, int h, bool exact, PictureTexture t, uint64_t tick) {
  // Made twice (ahead of its sequence and again with its folder): the one kept already may
  // be drawn or have copies made of it, so the new one goes.
  for (auto& s : sized)
    if (s.w == w && s.h == h && s.exact == exact) {
      // When the caller passes back the very texture already kept, destroying it would leave the
      // entry with a dead handle.
      if (t.texture != s.texture.texture) SDL_DestroyTexture(t.texture);
      // A tick older than the entry's own must not make it look less recently used.
      s.used = std::max(s.used, tick);
      return s.texture;
    }
  auto total = [&] {
    long n = long(t.width) * t.height;
    for (const auto& s : sized) n += long(s.texture.width) * s.texture.height;
    return n;
  };
  // The newcomer counts towards the total. Eight kept textures of 512 x 512 are over the 1,048,576
  // pixel limit, so the oldest go until fewer than eight remain; textures of 64 x 64 may gather up
  // to 48.
  while (sized.size() >= kMaxSmallSizes || (sized.size() >= kMaxSizes && total() > kSmallPixels)) {
    auto oldest = std::min_element(sized.begin(), sized.end(), [](auto& a, auto& b) { return a.used < b.used; });
    SDL_DestroyTexture(oldest->texture.texture);
    sized.erase(oldest);
  }
  sized.push_back({w, h, exact, t, tick});
  return sized.back().texture;
}

// A size drawn in frames 10, 11 and 12 counts 1, 2, 3 and holds from frame 12. Drawing it twice in
// one frame counts once, and a missed frame starts the count again at 1. Sizes are compared
// exactly, so a slow tween never matches its previous frame.
bool PictureTextures::holds(float w, float h, uint64_t frame) {
  auto it = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.w == w && s.h == h; });
  if (it == seen.end()) {
    // Room is made by forgetting the size not drawn for longest.
    if (seen.size() >= kMaxSizes)
      seen.erase(std::min_element(seen.begin(), seen.end(),
                                  [](auto& a, auto& b) { return a.lastFrame < b.lastFrame; }));
    seen.push_back({w, h, frame, 1});
    return kStableFrames <= 1;
  }
  if (it->lastFrame + 1 == frame)
    ++it->frames;
  else if (it->lastFrame != frame)
    it->frames = 1;
  it->lastFrame = frame;
  return it->frames >= kStableFrames;
}

void PictureTextures::keepOnly(const std::vector<SizeKey>& kept) {
  // The predicate also destroys the textures. That works because erase_if tests each element
  // exactly once.
  std::erase_if(sized, [&](const Sized& s) {
    const bool keep = std::any_of(kept.begin(), kept.end(),
                                  [&](const SizeKey& k) { return k.w == s.w && k.h == s.h && k.exact == s.exact; });
    if (!keep) SDL_DestroyTexture(s.texture.texture);
    return !keep;
  });
}

// With `ownSize` the other arguments are ignored and only `native` is dropped.
void PictureTextures::releaseSize(int w, int h, bool exact, bool ownSize) {
  if (ownSize) {
    if (native.texture) SDL_DestroyTexture(native.texture);
    native = {};
    return;
  }
  std::erase_if(sized, [&](const Sized& s) {
    const bool match = s.w == w && s.h == h && s.exact == exact;
    if (match) SDL_DestroyTexture(s.texture.texture);
    return match;
  });
}

// Cropped textures count at their stored size, and buffers at their capacity, which is what they
// really occupy.
size_t PictureTextures::bytes() const {
  auto of = [](const PictureTexture& t) {
    return t.texture ? size_t(t.storedWidth()) * size_t(t.storedHeight()) * 4 : 0;
  };
  size_t n = of(native) + svgBytes.capacity();
  for (const auto& s : sized) n += of(s.texture);
  if (pixels) n += pixels->rgba.capacity();
  if (composedBgra) n += composedBgra->rgba.capacity();
  return n;
}

// Clears the handles as well as destroying them, so a second call finds nothing to free. The
// source bytes and pixels stay, as does the history of drawn sizes.
void PictureTextures::release() {
  if (native.texture) SDL_DestroyTexture(native.texture);
  native = {};
  for (auto& s : sized) SDL_DestroyTexture(s.texture.texture);
  sized.clear();
}

PictureTextures::~PictureTextures() {
  // Destroying a renderer frees its textures, so once the owner is gone the handles must not be
  // touched.
  if (!owner.expired()) release();
}

}  // namespace platform
