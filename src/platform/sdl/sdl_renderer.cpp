#include "platform/sdl/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <list>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/sdl/derived_textures.h"
#include "platform/sdl/font_cache.h"
#include "platform/sdl/later_pictures.h"
#include "platform/sdl/frame_damage.h"
#include "platform/sdl/heap_release.h"
#include "platform/sdl/picture_crop.h"
#include "platform/sdl/picture_raster.h"
#include "platform/sdl/picture_textures.h"
#include "platform/sdl/raster_jobs.h"
#include "platform/sdl/static_layer.h"
#include "platform/sdl/still_runs.h"
#include "platform/sdl/turned_image.h"
#include "platform/sdl/text_layout.h"
#include "platform/sdl/turn_step.h"

namespace platform {

int svgRasterSize(float drawnPixels) {
  const int n = std::max(1, int(std::ceil(drawnPixels - 1e-3f)));
  if (n <= 32) return n;
  const int step = int(std::bit_floor(unsigned(n))) / 16;
  return (n + step - 1) / step * step;
}

namespace {

constexpr size_t kMaxSizesPerPicture = 8;
constexpr size_t kMaxTextTextures = 512;
// Turned pictures up to this many output pixels are drawn as textured triangles.
constexpr float kSmallTurned = 96 * 96;
// How much larger or smaller than drawn a borrowed texture may be.
constexpr float kBorrowFactor = 1.5f;
// No bound on it.
constexpr float kAnyFactor = 1e6f;
// Angle steps of a small turned picture: at 5 degrees the rim of a coin of 48 pixels is
// within a pixel of where an exact turn puts it.
constexpr int kTurnSteps = 72;
// Turned copies made in one frame at most; further pieces that frame are drawn as triangles,
// so a burst of new coins spreads the work over a few frames.
constexpr int kTurnsPerFrame = 8;
// Textures whose pixels are kept for turning.
constexpr size_t kTurnSources = 4;
// Pictures drawn faded over more output pixels than this are faded on the CPU and copied one
// to one: SDL's software renderer blends a faded copy pixel by pixel the slow way (several
// times the cost of a plain blend) and scales one through temporary surfaces.
constexpr int kLargeFaded = 128 * 128;
// Lists a faded picture's pixels are kept after it was last drawn faded: a pop is over by then.
constexpr uint64_t kFadeSourceLists = 60;
// What DerivedTextures keeps for a picture.
enum DerivedKind : int { kTurnedSprite = 1, kRestingNinePatch = 2 };
// Still runs of commands held as one picture each (each the output's size), the lists one is
// kept after it was last drawn, and the fewest output pixels a run must cover to be worth one.
constexpr size_t kMergedRuns = 2;
constexpr uint64_t kMergedRunLists = 60;
constexpr long long kMinMergedPixels = 256 * 256;
// Passes a partial draw may take; more changed boxes are joined, the closest first.
constexpr size_t kMaxDamageBoxes = 6;
// A change covering more of the output than this is drawn whole: the passes would cost more.
constexpr double kMaxDamageShare = 0.7;

Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

bool isSvg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  return ext == ".svg";
}

// Clockwise on screen: y points down.
Vec2 rotateAbout(Vec2 p, Vec2 centre, float degrees) {
  if (degrees == 0) return p;
  const float a = degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(a), s = std::sin(a);
  const Vec2 d = p - centre;
  return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

SDL_Rect roundRect(Rect r) {
  const int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
  const int x1 = int(std::lround(r.x + r.w)), y1 = int(std::lround(r.y + r.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The whole pixels a picture drawn whole over `d` is copied to: its snapped edges unturned,
// its rounded size when turned about its pivot.
std::pair<int, int> exactPixels(Rect d, float rotation) {
  if (rotation != 0) return {int(std::lround(d.w)), int(std::lround(d.h))};
  const SDL_Rect snapped = roundRect(d);
  return {snapped.w, snapped.h};
}

SDL_Texture* textureFromSurface(SDL_Renderer* r, SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, surface);
  SDL_FreeSurface(surface);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Straight alpha again from what blending onto a transparent target left, which is each
// colour already multiplied by its alpha.
void unpremultiply(Image& image) {
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const unsigned a = image.rgba[i + 3];
    if (a == 0 || a == 255) continue;
    for (size_t k = 0; k < 3; ++k) image.rgba[i + k] = uint8_t(std::min(255u, (image.rgba[i + k] * 255u + a / 2) / a));
  }
}

struct TextKey {
  std::string text;
  int size;
  bool bold;
  uint32_t rgb;
  bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    h ^= (size_t(k.size) << 1) ^ (size_t(k.bold) << 17) ^ (size_t(k.rgb) << 20);
    return h;
  }
};

}  // namespace

struct SdlRenderer::Impl {
  SDL_Renderer* r;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  std::shared_ptr<FontCache> fonts;
  SdlTextMetrics metrics;
  Letterbox box;
  Stats stats;
  uint64_t tick = 0;
  uint64_t frame = 0;  // lists drawn so far
  // The last list drew a picture whose size has not held long enough for its exact texture.
  bool standIn = false;
  StaticLayer layer;
  SDL_Texture* turnTexture = nullptr;  // what copyFromCpu writes
  DerivedTextures derived;             // turned sprites, nine-patches at rest
  // The pixels of the textures lately turned, so each new angle step needs no read-back.
  struct TurnSource {
    std::weak_ptr<PictureTextures> owner;
    SDL_Texture* texture;
    Image pixels;
  };
  std::vector<TurnSource> turnSources;
  // Premultiplied pixels (blue first) of the textures lately drawn faded, with the list each
  // was last used in.
  struct FadeSource {
    std::weak_ptr<PictureTextures> owner;
    SDL_Texture* texture;
    Image pixels;
    uint64_t used;
  };
  std::vector<FadeSource> fadeSources;
  SDL_Texture* readTarget = nullptr;  // what pixelsOf reads textures back through
  int readWidth = 0, readHeight = 0;
  uint64_t turnFrame = 0;  // the frame turnsMade counts in
  int turnsMade = 0;
  int turnWidth = 0, turnHeight = 0;
  // How far the picture last turned on the CPU shows anything, kept until the next
  // composition: only a composition changes a composed picture's pixels.
  const Image* reachOfImage = nullptr;
  uint64_t reachComposition = 0, compositions = 0;
  float imageReach = 0;
  bool layerUsable;
  std::vector<std::weak_ptr<PictureTextures>> entries;
  LaterPictures later{r};
  // Where prepared pictures are read from and kept between runs; none by default.
  std::shared_ptr<const RasterCache> pictureCache;

  struct TextEntry {
    SDL_Texture* texture;
    int w, h;
    std::list<TextKey>::iterator lru;
  };
  std::list<TextKey> textLru;  // most recently used first
  std::unordered_map<TextKey, TextEntry, TextKeyHash> texts;

  std::vector<SDL_Rect> clips;

  // Drawing only what changed, on an output that keeps its pixels: the commands it shows now,
  // and the pictures the last draw gave a stand-in texture (drawn sharper once it is made).
  bool outputKept = false;
  bool outputKnown = false;
  int shownWidth = 0, shownHeight = 0;
  std::vector<DrawCommand> shownCommands;
  std::vector<PixelBox> damage;
  std::vector<PixelBox> standInBoxes;
  bool recordStandIns = false;

  // Runs of commands that hold still between changing ones, each drawn once into a picture
  // of the output's size (straight alpha) and copied one blend a box while it holds.
  struct MergedRun {
    std::vector<DrawCommand> commands;
    SDL_Texture* texture;
    PixelBox bounds;
    uint64_t used;
  };
  StillRuns stillRuns;
  std::vector<CommandRun> runsNow;  // this list's still runs, for its partial draw
  std::vector<MergedRun> mergedRuns;
  const std::vector<CommandRun>* runsDrawn = nullptr;  // set while boxes are drawn
  size_t nextRun = 0;
  uint64_t runComposedIn = 0;  // the list a run was last composed in
  int listWidth = 0, listHeight = 0;

  Impl(SDL_Renderer* renderer, FontFiles files)
      : r(renderer),
        fonts(std::make_shared<FontCache>(std::move(files))),
        metrics(fonts),
        layerUsable(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

  ~Impl() {
    for (auto& weak : entries) {
      if (auto e = weak.lock()) {
        e->release();
        e->owner.reset();
      }
    }
    for (auto& [key, entry] : texts) SDL_DestroyTexture(entry.texture);
    if (turnTexture) SDL_DestroyTexture(turnTexture);
    if (readTarget) SDL_DestroyTexture(readTarget);
    for (MergedRun& m : mergedRuns) SDL_DestroyTexture(m.texture);
  }

  // ---- pictures ----

  std::shared_ptr<PictureTextures> entryFor(const Picture& picture) {
    std::shared_ptr<PictureTextures> previous;
    if (picture.texture) {
      auto e = std::static_pointer_cast<PictureTextures>(picture.texture);
      if (e->owner.lock() == alive) return e;
      previous = e;  // made on another renderer
    }
    auto e = std::make_shared<PictureTextures>();
    e->owner = alive;
    e->svg = isSvg(picture.source) && !picture.composed;
    if (picture.pixels) {
      // A picture made from pixels (pictureFromImage) draws them; it has no file to read.
      e->svg = false;
      e->native = textureFromImage(*picture.pixels);
      e->failed = !e->native;
    } else if (previous && previous->pixels) {
      e->pixels = previous->pixels;
      e->native = textureFromImage(*e->pixels);
    }
    e->fromFile = !picture.composed && !picture.pixels && !e->pixels && !picture.source.empty();
    picture.texture = e;
    if (entries.size() >= 64 && entries.size() % 64 == 0)
      std::erase_if(entries, [](auto& w) { return w.expired(); });
    entries.push_back(e);
    return e;
  }

  PictureTexture textureFromImage(const Image& image) {
    SurfacePtr s = surfaceOf(image);
    return s ? textureOf(r, *s) : PictureTexture{};
  }

  const Image* ownPixels(const Picture& picture, const PictureTextures& e) const {
    if (picture.pixels) return picture.pixels.get();
    return e.pixels ? &*e.pixels : nullptr;
  }

  bool readSvg(const Picture& picture, PictureTextures& e) {
    if (!e.svgBytes.empty()) return true;
    ++stats.fileLoads;
    auto bytes = readFileBytes(picture.source);
    if (!bytes || bytes->empty()) {
      SDL_Log("picture %s: cannot read", picture.source.c_str());
      e.failed = true;
      return false;
    }
    e.svgBytes = std::move(*bytes);
    return true;
  }

  // The texture of a file of pixels at its own size, decoded on first use.
  const PictureTexture& nativeTexture(const Picture& picture, PictureTextures& e) {
    if (!e.native && !ownPixels(picture, e) && !picture.source.empty() && !e.failed) {
      ++stats.fileLoads;
      SurfacePtr s = decodePictureFile(picture.source);
      if (s) e.native = textureOf(r, *s, true);
      if (!e.native) {
        SDL_Log("picture %s: %s", picture.source.c_str(), IMG_GetError());
        e.failed = true;
      }
    }
    return e.native;
  }

  // The picture's pixels at exactly w x h, made from its source; null on failure.
  SurfacePtr exactSurface(const Picture& picture, PictureTextures& e, int w, int h) {
    if (e.svg) {
      if (!readSvg(picture, e)) return nullptr;
      ++stats.svgRasterisations;
      return rasteriseSvgExact(e.svgBytes, w, h);
    }
    if (const Image* own = ownPixels(picture, e)) {
      SurfacePtr s = surfaceOf(*own);
      return s ? resampled(*s, w, h) : nullptr;
    }
    ++stats.fileLoads;
    SurfacePtr s = decodePictureFile(picture.source);
    return s ? resampled(*s, w, h) : nullptr;
  }

  // A copy of `src` (the picture's pixels at the texture's size) over `dst`, moved to the part
  // a cropped texture holds; false when that part shows nothing.
  static bool contentPart(const PictureTexture& pt, SDL_Rect& src, SDL_FRect& dst, bool flipX, bool flipY) {
    PixelBox part{src.x, src.y, src.w, src.h};
    Rect to{dst.x, dst.y, dst.w, dst.h};
    if (!croppedPart(pt.content, part, to, flipX, flipY)) return false;
    src = {part.x, part.y, part.w, part.h};
    dst = {to.x, to.y, to.w, to.h};
    return true;
  }

  // Where a job for `p` reads from: the SVG's bytes once read (a file not read yet is read by
  // the worker), the pixels it was made from, or its file.
  void setJobSource(RasterJob& job, const Picture& p, const PictureTextures& e) const {
    if (e.svg && !e.svgBytes.empty())
      job.svg = &e.svgBytes;
    else if (e.svg)
      job.svgFile = true;
    else if (const Image* own = ownPixels(p, e))
      job.pixels = own;
    if (!job.pixels) job.file = p.source;
  }

  // The SVG raster that serves a drawn size of w x h: along the axis that needs the larger
  // scale, so neither axis is magnified, at a stepped size.
  static std::pair<int, bool> steppedSize(const Picture& picture, float w, float h) {
    const bool byWidth = picture.width <= 0 || picture.height <= 0 ||
                         w / float(picture.width) >= h / float(picture.height);
    return {svgRasterSize(byWidth ? w : h), byWidth};
  }

  // The texture to draw `picture` with at a drawn size of w x h output pixels. With an exact
  // size (the whole pixels it is copied to), a texture of exactly that size once the size has
  // held for a few frames or was prepared ahead, so the copy needs no scaling.
  PictureTexture textureFor(const Picture& picture, float w, float h, int exactW = 0, int exactH = 0) {
    auto e = entryFor(picture);
    if (e->failed) return {};
    ++tick;
    if (picture.composed) return composedTexture(picture, *e, std::max(1, exactW), std::max(1, exactH));
    if (exactW > 0 && exactH > 0) {
      if (const PictureTexture* t = e->find(exactW, exactH, true, tick)) return *t;
      const bool nativeFits = !e->svg && e->native && e->native.width == exactW && e->native.height == exactH;
      // An SVG met with nothing to borrow is rasterised once either way: at the size it is
      // drawn at, since most pictures rest where they first show (a symbol's frames each
      // show for a few frames, unmoved), and one made at a stepped size first would be
      // rasterised again at its exact size a few frames later.
      const bool held = e->holds(w, h, frame);
      const bool firstSight = e->svg && e->sized.empty();
      // Made ahead a pixel off (placed at rest a fraction of a pixel elsewhere): the copy
      // stretches by that pixel rather than the picture being rasterised here again.
      if (!nativeFits && held)
        if (const PictureTexture* t = e->findNearExact(exactW, exactH, 1, tick)) return *t;
      if (!nativeFits && (held || firstSight)) {
        if (SurfacePtr s = exactSurface(picture, *e, exactW, exactH)) {
          if (PictureTexture t = textureOf(r, *s, true)) return e->keep(exactW, exactH, true, t, tick);
        }
      } else if (!nativeFits) {
        standIn = true;
      }
    }
    if (!e->svg) return nativeTexture(picture, *e);
    if (!readSvg(picture, *e)) return {};
    const auto [size, byWidth] = steppedSize(picture, w, h);
    const int side = byWidth ? 0 : 1;
    if (const PictureTexture* t = e->find(size, side, false, tick)) return *t;
    // A size passing by in a tween (a pop, a pulse) borrows a texture made for a size near
    // it; the size it comes to rest at gets its own once it holds.
    if (const PictureTexture* t = e->closest(w, h, kBorrowFactor, tick)) return *t;
    // Smaller than every size near it: drawn down from the smallest larger one, rather than
    // rasterised on the frame thread, since a pop that starts from nothing passes every size
    // below the one it rests at.
    if (const PictureTexture* t = e->closest(w, h, kAnyFactor, tick);
        t && float(t->width) + 0.5f >= w && float(t->height) + 0.5f >= h)
      return *t;
    ++stats.svgRasterisations;
    SurfacePtr surface = rasteriseSvg(e->svgBytes, size, byWidth);
    PictureTexture t = surface ? textureOf(r, *surface, true) : PictureTexture{};
    if (!t) {
      SDL_Log("picture %s: %s", picture.source.c_str(), IMG_GetError());
      e->failed = true;
      return {};
    }
    return e->keep(size, side, false, t, tick);
  }

  // A picture made of draw commands (a subtree drawn as one), rendered into a texture of
  // w x h once for each size: its commands are fixed for the life of the picture. A size
  // passing by in a tween (its panel popping in or out) borrows one composed near it; the
  // size it comes to rest at is composed once it holds.
  PictureTexture composedTexture(const Picture& picture, PictureTextures& e, int w, int h) {
    if (const PictureTexture* t = e.find(w, h, true, tick)) return *t;
    if (!e.holds(float(w), float(h), frame)) {
      if (const PictureTexture* t = e.closest(float(w), float(h), kBorrowFactor, tick)) {
        standIn = true;
        return *t;
      }
    }
    SDL_Texture* target = SDL_CreateTexture(r, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return {};
    SDL_Texture* output = SDL_GetRenderTarget(r);
    const Letterbox shown = box;
    const std::vector<SDL_Rect> shownClips = clips;
    Image image;
    if (SDL_SetRenderTarget(r, target) == 0) {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
      SDL_RenderClear(r);
      box = Letterbox{};
      box.scale = picture.width > 0 ? float(w) / float(picture.width) : 1;
      box.canvasWidth = picture.width;
      box.canvasHeight = picture.height;
      clips.assign(1, SDL_Rect{0, 0, w, h});
      applyClip();
      drawRange(*picture.composed, 0, picture.composed->commands.size());
      image = makeImage(w, h);
      if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) image = {};
    }
    SDL_SetRenderTarget(r, output);
    SDL_DestroyTexture(target);
    box = shown;
    clips = shownClips;
    SDL_RenderSetClipRect(r, nullptr);
    applyClip();
    ++stats.composedPictures;
    ++compositions;
    if (image.empty()) return {};
    // Drawn over transparent black, the pixels come back premultiplied: as such they are
    // turned, and made straight for the texture.
    e.composedBgra = image;
    for (size_t i = 0; i + 3 < e.composedBgra->rgba.size(); i += 4) std::swap(e.composedBgra->rgba[i], e.composedBgra->rgba[i + 2]);
    unpremultiply(image);
    PictureTexture t = textureFromImage(image);
    if (!t) return {};
    return e.keep(w, h, true, t, tick);
  }

  // Makes the textures the uses will be drawn with, rasterising and decoding on worker
  // threads, so that the frames showing them later make none. The later frames of sequences
  // are left to `later`, which makes them when their sequence starts showing.
  void preload(const std::vector<PictureUse>& uses) {
    struct Made {
      std::shared_ptr<PictureTextures> entry;
      RasterJob::Kind kind;
      int w, h;
      bool operator==(const Made& o) const { return entry == o.entry && kind == o.kind && w == o.w && h == o.h; }
    };
    keepHeapCompact();
    later.clear();
    std::vector<RasterJob> jobs;
    std::vector<Made> made, laterMade, kept;
    std::unordered_map<const PictureTextures*, std::vector<PictureTextures::SizeKey>> wanted;
    std::unordered_set<std::string> laterFolders;
    for (const PictureUse& u : uses)
      if (u.later && !u.soon && u.picture) laterFolders.insert(u.picture->source.parent_path().string());
    auto want = [&](const PictureUse& u, const std::shared_ptr<PictureTextures>& e, RasterJob::Kind kind, int w,
                    int h) {
      const Picture& p = *u.picture;
      const bool exact = kind == RasterJob::Kind::Exact;
      if (kind != RasterJob::Kind::Native) wanted[e.get()].push_back({w, h, exact});
      const bool ready = kind == RasterJob::Kind::Native ? bool(e->native) : e->find(w, h, exact, tick) != nullptr;
      const Made m{e, kind, w, h};
      // A size the scene keeps anyway is not made later too: dropping it would take it away.
      auto in = [&m](const std::vector<Made>& v) { return std::find(v.begin(), v.end(), m) != v.end(); };
      if (u.later && (in(laterMade) || in(kept))) return;
      if (!u.later) kept.push_back(m);
      if (!u.later && (ready || in(made))) return;
      RasterJob job;
      job.kind = kind;
      job.w = w;
      job.h = h;
      setJobSource(job, p, *e);
      if (u.later) {
        // A panel prepared ahead is one folder, whatever folders its pictures are in.
        const std::string folder = u.soon ? "panel " + std::to_string(reinterpret_cast<uintptr_t>(u.soon.get()))
                                          : p.source.parent_path().string();
        later.add(folder, e, std::move(job), u.soon);
        laterMade.push_back(m);
        return;
      }
      jobs.push_back(std::move(job));
      made.push_back(m);
    };
    // What the scene keeps first, then what it makes later.
    std::vector<const PictureUse*> ordered;
    for (const PictureUse& u : uses)
      if (!u.later) ordered.push_back(&u);
    for (const PictureUse& u : uses)
      if (u.later) ordered.push_back(&u);
    for (const PictureUse* use : ordered) {
      const PictureUse& u = *use;
      if (!u.picture || u.picture->composed) continue;
      const Picture& p = *u.picture;
      auto e = entryFor(p);
      wanted.try_emplace(e.get());
      if (!u.later && laterFolders.contains(p.source.parent_path().string()))
        later.addStarter(p.source.parent_path().string(), e);
      const Rect d = box.toOutput(u.rect);
      if (e->failed || d.w <= 0 || d.h <= 0 || (e->svg && !readSvg(p, *e))) continue;
      // What drawPicture and drawSliced will ask for.
      Vec2 stepped{d.w, d.h};
      if (!u.slice.empty() && u.rotation == 0 && p.width > 0 && p.height > 0) {
        const float k = std::max(0.01f, u.sliceScale * box.scale);
        stepped = {float(p.width) * k, float(p.height) * k};
      } else if (u.fillAmount >= 1) {
        const auto [w, h] = exactPixels(d, u.rotation);
        if (e->svg || w != p.width || h != p.height) {
          want(u, e, RasterJob::Kind::Exact, w, h);
          continue;
        }
      }
      if (!e->svg) {
        want(u, e, RasterJob::Kind::Native, 0, 0);
        continue;
      }
      const auto [size, byWidth] = steppedSize(p, stepped.x, stepped.y);
      want(u, e, RasterJob::Kind::Stepped, size, byWidth ? 0 : 1);
    }
    // A new scene: the textures of pictures it does not show (the last scene's) are dropped
    // first, and so are the sizes it does not show of those it does, so two scenes' pictures
    // are never held at once; they are made again, before its first frame, if that scene
    // comes back.
    for (const auto& weak : entries) {
      auto e = weak.lock();
      if (!e || !e->fromFile) continue;
      if (auto it = wanted.find(e.get()); it == wanted.end())
        e->release();
      else
        e->keepOnly(it->second);
    }
    // What the last scene's pictures took goes back to the system before this one's are made.
    releaseFreeHeap();
    runRasterJobs(jobs, [&](size_t i) {
      RasterJob& job = jobs[i];
      PictureTextures& e = *made[i].entry;
      if (job.fromCache) ++stats.cacheReads;
      if (job.svg && !job.fromCache) ++stats.svgRasterisations;
      if (!job.svg && !job.pixels && !job.fromCache) ++stats.fileLoads;
      PictureTexture t = job.result ? textureOf(r, *job.result, true) : PictureTexture{};
      // The texture has its own copy of the pixels (on the software renderer, in memory too):
      // freed at once, the surfaces and the textures made of them are never all held together.
      job.result.reset();
      if (!t) return;
      ++stats.prepared;
      if (job.kind == RasterJob::Kind::Native)
        e.native = t;
      else
        e.keep(job.w, job.h, job.kind == RasterJob::Kind::Exact, t, tick);
    }, pictureCache.get());
  }

  void setPictureImage(const Picture& picture, const Image& image) {
    auto e = entryFor(picture);
    e->release();
    e->svg = false;
    e->failed = false;
    e->fromFile = false;
    e->pixels = image;
    e->native = textureFromImage(image);
    // Commands that draw it are unchanged, yet its pixels are new.
    outputKnown = false;
  }

  // ---- text ----

  const TextEntry* textTexture(const std::string& text, int size, bool bold, Color color) {
    if (text.empty()) return nullptr;
    // Alpha is applied when drawing, so fading text reuses one texture.
    const SDL_Color c = toSdl(color);
    TextKey key{text, size, bold, uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b};
    if (auto it = texts.find(key); it != texts.end()) {
      textLru.splice(textLru.begin(), textLru, it->second.lru);
      return &it->second;
    }
    TTF_Font* font = fonts->font(size, bold);
    if (!font) return nullptr;
    ++stats.textRenders;
    SDL_Texture* t = textureFromSurface(r, TTF_RenderUTF8_Blended(font, text.c_str(), {c.r, c.g, c.b, 255}));
    if (!t) return nullptr;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    if (texts.size() >= kMaxTextTextures) {
      auto last = texts.find(textLru.back());
      SDL_DestroyTexture(last->second.texture);
      texts.erase(last);
      textLru.pop_back();
    }
    textLru.push_front(key);
    auto [it, inserted] = texts.emplace(std::move(key), TextEntry{t, w, h, textLru.begin()});
    return &it->second;
  }

  // ---- drawing ----

  bool clipEmpty() const { return clips.empty() || clips.back().w <= 0 || clips.back().h <= 0; }

  PixelBox clipBox() const {
    if (clips.empty()) return {};
    const SDL_Rect& c = clips.back();
    return {c.x, c.y, c.w, c.h};
  }

  void applyClip() {
    if (!clipEmpty()) SDL_RenderSetClipRect(r, &clips.back());
  }

  void pushClip(Rect canvas) {
    SDL_Rect next = roundRect(box.toOutput(canvas));
    SDL_Rect out{0, 0, 0, 0};
    if (!clips.empty() && !SDL_IntersectRect(&clips.back(), &next, &out)) out = {0, 0, 0, 0};
    clips.push_back(out);
    applyClip();
  }

  void popClip() {
    // The canvas clip at the bottom is never popped, so bars stay black.
    if (clips.size() > 1) clips.pop_back();
    applyClip();
  }

  // Black over the whole output, the canvas clip set.
  void beginOutput(bool clear) {
    SDL_RenderSetClipRect(r, nullptr);
    if (clear) {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderClear(r);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    clips.assign(1, roundRect(box.canvasArea()));
    applyClip();
  }

  // Draws `list` into the current target; `toOutput` when that is the output whose pixels
  // are kept, rather than a one-off image.
  void drawList(const DrawList& list, int width, int height, bool toOutput) {
    ++frame;
    standIn = false;
    box = fitCanvas(width, height);
    listWidth = width;
    listHeight = height;
    const bool newScene = !list.preload.empty();
    if (newScene) preload(list.preload);
    if (!list.upcoming.empty())
      later.addUpcoming(list, frame, [this](const Picture& p, const DrawCommand& c) { return jobLike(p, c); });
    later.beforeDrawing(list, frame);
    if (!fadeSources.empty()) dropStaleFadeSources();
    size_t from = 0;
    if (layerUsable) {
      from = layer.prepare(r, list, width, height, [&](size_t first, size_t count) {
        beginOutput(first == 0);
        drawRange(list, first, count);
      });
    }
    const SDL_Rect canvas = roundRect(box.canvasArea());
    const PixelBox whole{canvas.x, canvas.y, canvas.w, canvas.h};
    std::vector<PixelBox> boxes;
    bool partial = toOutput && outputKept && outputKnown && !newScene && width == shownWidth && height == shownHeight;
    long long changed = 0;
    if (partial) {
      boxes = changedBoxes(list, whole);
      for (PixelBox b : boxes) changed += areaOf(b);
      partial = double(changed) <= kMaxDamageShare * double(areaOf(whole));
      if (partial) {
        ++stats.partialDraws;
        stats.damagedPixels += changed;
      }
    }
    if (toOutput) standInBoxes.clear();
    recordStandIns = toOutput;
    if (partial) {
      // Little changed (a light blinking, a label counting): nothing a run could spare.
      if (changed >= kMinMergedPixels)
        runsNow = stillRuns.update(list.commands, [&](const DrawCommand& c) { return reachOf(c); });
      else
        runsNow.clear();
      dropStaleRuns();
      runsDrawn = &runsNow;
      drawBoxes(list, from, boxes);
      runsDrawn = nullptr;
    } else {
      if (from > 0) {
        SDL_RenderSetClipRect(r, nullptr);
        layer.copy(r);
      }
      beginOutput(from == 0);
      drawRange(list, from, list.commands.size());
      SDL_RenderSetClipRect(r, nullptr);
      boxes.assign(1, PixelBox{0, 0, width, height});
    }
    recordStandIns = false;
    if (!toOutput) return;
    damage = std::move(boxes);
    shownCommands = list.commands;
    shownWidth = width;
    shownHeight = height;
    outputKnown = outputKept;
  }

  // The job that makes `p` as drawPicture asks for it where `drawn` draws, with its entry:
  // drawn whole and unsliced, as the frames of a sequence are; nothing otherwise.
  std::optional<std::pair<std::shared_ptr<PictureTextures>, RasterJob>> jobLike(const Picture& p,
                                                                                const DrawCommand& drawn) {
    if (p.composed || !drawn.slice.empty() || drawn.fillAmount < 1) return std::nullopt;
    auto e = entryFor(p);
    if (e->failed) return std::nullopt;
    const auto [w, h] = exactPixels(box.toOutput(drawn.rect), drawn.rotation);
    if (w <= 0 || h <= 0) return std::nullopt;
    RasterJob job;
    if (e->svg || w != p.width || h != p.height) {
      job.kind = RasterJob::Kind::Exact;
      job.w = w;
      job.h = h;
    }
    // A list meeting a sequence reads none of its files: the worker does.
    setJobSource(job, p, *e);
    return std::pair{std::move(e), std::move(job)};
  }

  // Where drawing `list` changes what the output shows, in a few boxes within `whole`.
  std::vector<PixelBox> changedBoxes(const DrawList& list, PixelBox whole) {
    auto place = [&](Rect canvas) {
      const SDL_Rect s = roundRect(box.toOutput(canvas));
      return PixelBox{s.x, s.y, s.w, s.h};
    };
    std::vector<PixelBox> boxes =
        FrameDamage::between(shownCommands, list.commands, whole, place, [&](const DrawCommand& c) { return reachOf(c); });
    for (PixelBox b : standInBoxes) boxes.push_back(intersect(b, whole));
    return FrameDamage::merged(std::move(boxes), kMaxDamageBoxes);
  }

  // The list drawn again inside each box alone, over the still layer (or black) there.
  void drawBoxes(const DrawList& list, size_t from, const std::vector<PixelBox>& boxes) {
    for (PixelBox b : boxes) {
      const SDL_Rect area{b.x, b.y, b.w, b.h};
      SDL_RenderSetClipRect(r, &area);
      if (from > 0) {
        layer.copyPart(r, area);
      } else {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, &area);
      }
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      clips.assign(1, area);
      applyClip();
      drawRange(list, from, list.commands.size());
    }
    SDL_RenderSetClipRect(r, nullptr);
  }

  // Draws a still run from its picture, composing that first when it has none (one run a
  // list at most, so pictures held do not all fall due in one frame). False when the run is
  // to be drawn command by command.
  bool drawMerged(const DrawList& list, CommandRun run) {
    const auto first = list.commands.begin() + std::ptrdiff_t(run.first);
    const auto end = first + std::ptrdiff_t(run.count);
    MergedRun* m = nullptr;
    for (MergedRun& held : mergedRuns)
      if (std::equal(held.commands.begin(), held.commands.end(), first, end)) m = &held;
    if (!m) {
      // Where the run shows nothing, or shows over little, there is nothing to save.
      if (isEmpty(intersect(run.bounds, clipBox()))) return true;
      if (areaOf(run.bounds) < kMinMergedPixels || runComposedIn == frame) return false;
      m = composeRun(list, run);
      if (!m) return false;
    }
    m->used = frame;
    const PixelBox part = intersect(m->bounds, clipBox());
    if (isEmpty(part)) return true;
    const SDL_Rect at{part.x, part.y, part.w, part.h};
    SDL_RenderCopy(r, m->texture, &at, &at);
    return true;
  }

  // The run drawn over a clear picture of the output's size; null when it cannot be made, or
  // drew a picture with a stand-in (the run is then drawn as it is until that is made).
  MergedRun* composeRun(const DrawList& list, CommandRun run) {
    runComposedIn = frame;
    // Those used in this list or the last stay: a frame drawing more runs than are held
    // draws the others command by command rather than composing every frame.
    if (mergedRuns.size() >= kMergedRuns) {
      auto oldest = std::min_element(mergedRuns.begin(), mergedRuns.end(),
                                     [](const MergedRun& a, const MergedRun& b) { return a.used < b.used; });
      if (oldest->used + 1 >= frame) return nullptr;
      SDL_DestroyTexture(oldest->texture);
      mergedRuns.erase(oldest);
    }
    const int w = listWidth, h = listHeight;
    SDL_Texture* target = SDL_CreateTexture(r, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    SDL_Texture* output = SDL_GetRenderTarget(r);
    const std::vector<SDL_Rect> shownClips = clips;
    const bool before = standIn;
    standIn = false;
    Image image;
    PixelBox bounds{};
    if (SDL_SetRenderTarget(r, target) == 0) {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
      SDL_RenderClear(r);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      clips.assign(1, roundRect(box.canvasArea()));
      applyClip();
      bounds = intersect(run.bounds, clipBox());
      drawRange(list, run.first, run.first + run.count);
      image = makeImage(w, h);
      if (SDL_RenderReadPixels(r, nullptr, kTextureFormat, image.rgba.data(), w * 4) != 0) image = {};
    }
    const bool stoodIn = standIn;
    standIn = before || stoodIn;
    SDL_SetRenderTarget(r, output);
    SDL_DestroyTexture(target);
    clips = shownClips;
    SDL_RenderSetClipRect(r, nullptr);
    applyClip();
    if (image.empty() || stoodIn || isEmpty(bounds)) return nullptr;
    // Drawn over clear black, the pixels come back premultiplied; the copy blends straight ones.
    unpremultiply(image);
    SDL_Texture* t = SDL_CreateTexture(r, kTextureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++stats.mergedRuns;
    const auto first = list.commands.begin() + std::ptrdiff_t(run.first);
    mergedRuns.push_back({std::vector<DrawCommand>(first, first + std::ptrdiff_t(run.count)), t, bounds, frame});
    return &mergedRuns.back();
  }

  // Runs not drawn for a while are let go: their panel has closed.
  void dropStaleRuns() {
    std::erase_if(mergedRuns, [&](MergedRun& m) {
      if (m.used + kMergedRunLists >= frame) return false;
      SDL_DestroyTexture(m.texture);
      return true;
    });
  }

  // Output pixels a command may change, before its clip: linear filtering and whole-pixel
  // snapping reach a pixel or so past its rect, text may spill from its rect.
  PixelBox reachOf(const DrawCommand& c) {
    const Rect d = box.toOutput(c.rect);
    float x0 = d.x, y0 = d.y, x1 = d.x + d.w, y1 = d.y + d.h;
    if (c.kind == DrawCommand::Kind::Text) {
      const int px = std::max(1, int(std::lround(c.fontSize * box.scale)));
      const TextLayout layout = layoutText(*fonts, c.runs, px, c.wrap ? d.w : 0);
      float y = textTop(c, d, layout);
      // Glyphs overhang their advance a little on either side.
      const float overhang = float(px) / 4;
      for (const LaidLine& line : layout.lines) {
        const float left = lineLeft(c, d, line);
        x0 = std::min(x0, left - overhang);
        x1 = std::max(x1, left + line.width + overhang);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + std::max(layout.lineHeight, layout.lineSkip));
        y += layout.lineSkip;
      }
    } else if (c.kind == DrawCommand::Kind::Line) {
      // A mitred joint reaches at most four half widths out (see drawLine).
      const float out = 4 * std::max(0.5f, c.width * box.scale / 2);
      x0 = y0 = 1e9f;
      x1 = y1 = -1e9f;
      for (Vec2 p : c.points) {
        const Vec2 o = box.toOutput(p);
        x0 = std::min(x0, o.x - out);
        y0 = std::min(y0, o.y - out);
        x1 = std::max(x1, o.x + out);
        y1 = std::max(y1, o.y + out);
      }
    }
    if (c.rotation != 0 && c.kind != DrawCommand::Kind::Line) {
      const Vec2 p = pivotOf(c, d);
      float reach = std::hypot(std::max(p.x - x0, x1 - p.x), std::max(p.y - y0, y1 - p.y));
      // A round composed picture (the wheel) turns within its content's radius, far inside
      // the circle through its corners.
      if (c.kind == DrawCommand::Kind::Picture && c.picture && c.picture->composed && c.picture->texture) {
        if (const auto e = entryFor(*c.picture); e->composedBgra) reach = std::min(reach, turnedReach(*e->composedBgra, d, p));
      }
      x0 = p.x - reach;
      x1 = p.x + reach;
      y0 = p.y - reach;
      y1 = p.y + reach;
    }
    const int left = int(std::floor(x0)) - 2, top = int(std::floor(y0)) - 2;
    return {left, top, int(std::ceil(x1)) + 2 - left, int(std::ceil(y1)) + 2 - top};
  }

  void drawRange(const DrawList& list, size_t begin, size_t end) {
    const std::vector<CommandRun>* runs = runsDrawn;
    nextRun = 0;
    for (size_t i = begin; i < end; ++i) {
      if (runs) {
        while (nextRun < runs->size() && (*runs)[nextRun].first < i) ++nextRun;
        if (nextRun < runs->size() && (*runs)[nextRun].first == i && i + (*runs)[nextRun].count <= end) {
          const CommandRun run = (*runs)[nextRun];
          runsDrawn = nullptr;  // a run is composed from its commands as they are
          const bool drawn = drawMerged(list, run);
          runsDrawn = runs;
          if (drawn) {
            i += run.count - 1;
            continue;
          }
        }
      }
      const DrawCommand& c = list.commands[i];
      switch (c.kind) {
        case DrawCommand::Kind::PushClip:
          pushClip(c.rect);
          continue;
        case DrawCommand::Kind::PopClip:
          popClip();
          continue;
        default:
          break;
      }
      if (clipEmpty() || outsideClip(c)) continue;
      switch (c.kind) {
        case DrawCommand::Kind::Picture: {
          const bool before = standIn;
          standIn = false;
          drawPicture(c);
          if (standIn && recordStandIns) standInBoxes.push_back(intersect(reachOf(c), clipBox()));
          standIn = standIn || before;
          break;
        }
        case DrawCommand::Kind::Solid:
          drawSolid(c);
          break;
        case DrawCommand::Kind::Text:
          drawText(c);
          break;
        case DrawCommand::Kind::Line:
          drawLine(c);
          break;
        default:
          break;
      }
    }
  }

  // A picture or solid that lies wholly outside the clip (off the canvas, or a reel symbol
  // above the window) is skipped before any work; text may spill from its rect, lines are few.
  bool outsideClip(const DrawCommand& c) const {
    if (c.kind != DrawCommand::Kind::Picture && c.kind != DrawCommand::Kind::Solid) return false;
    const Rect d = box.toOutput(c.rect);
    float x0 = d.x, y0 = d.y, x1 = d.x + d.w, y1 = d.y + d.h;
    if (c.rotation != 0) {
      // Turned about its pivot, it stays within the circle through its farthest corner.
      const Vec2 p = pivotOf(c, d);
      const float dx = std::max(p.x - d.x, d.x + d.w - p.x), dy = std::max(p.y - d.y, d.y + d.h - p.y);
      const float reach = std::hypot(dx, dy);
      x0 = p.x - reach;
      x1 = p.x + reach;
      y0 = p.y - reach;
      y1 = p.y + reach;
    }
    const SDL_Rect& clip = clips.back();
    return x1 <= float(clip.x) || y1 <= float(clip.y) || x0 >= float(clip.x + clip.w) || y0 >= float(clip.y + clip.h);
  }

  Vec2 pivotOf(const DrawCommand& c, Rect out) const {
    return {out.x + out.w * c.pivot.x, out.y + out.h * c.pivot.y};
  }

  static SDL_Vertex vertex(Vec2 p, SDL_Color color, Vec2 uv = {}) {
    return {{p.x, p.y}, color, {uv.x, uv.y}};
  }

  void drawSolid(const DrawCommand& c) {
    const Rect d = box.toOutput(c.rect);
    if (d.w <= 0 || d.h <= 0 || c.color.a <= 0) return;
    const SDL_Color col = toSdl(c.color);
    if (c.rotation == 0) {
      SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
      // Edges snapped to whole pixels: rects that share an edge neither gap nor overlap.
      const SDL_Rect f = roundRect(d);
      SDL_RenderFillRect(r, &f);
      return;
    }
    const Vec2 pivot = pivotOf(c, d);
    std::array<SDL_Vertex, 4> v{};
    const std::array<Vec2, 4> corners{{{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}}};
    for (size_t i = 0; i < 4; ++i) v[i] = vertex(rotateAbout(corners[i], pivot, c.rotation), col);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, v.data(), 4, idx, 6);
  }

  void drawPicture(const DrawCommand& c) {
    if (!c.picture || c.fillAmount <= 0 || c.color.a <= 0) return;
    const Rect d = box.toOutput(c.rect);
    if (d.w <= 0 || d.h <= 0) return;
    if (!c.slice.empty() && c.rotation == 0 && c.fillAmount >= 1 && c.picture->width > 0 &&
        c.picture->height > 0) {
      drawSliced(c, d);
      return;
    }
    const float fill = std::min(1.f, c.fillAmount);
    // Tiles laid edge to edge must not show seams: unturned, a picture covers whole pixels,
    // and drawn whole it is copied from a texture of exactly that many.
    const SDL_Rect snapped = roundRect(d);
    const bool whole = fill >= 1;
    const auto [wholeW, wholeH] = exactPixels(d, c.rotation);
    const int exactW = whole ? wholeW : 0, exactH = whole ? wholeH : 0;
    const PictureTexture pt = textureFor(*c.picture, d.w, d.h, exactW, exactH);
    SDL_Texture* t = pt.texture;
    if (!t) return;
    const SDL_Color tint = toSdl(c.color);
    if (fill < 1 && c.fillMethod == FillMethod::Radial360) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      drawRadial(c, d, t, fill, tint);
      return;
    }
    // An opaque picture drawn unfaded replaces what is under it: no need to blend.
    const bool replaces = pt.opaque && tint.a == 255 && c.rotation == 0;
    SDL_SetTextureBlendMode(t, replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    const int tw = pt.width, th = pt.height;
    SDL_Rect src{0, 0, tw, th};
    SDL_FRect dst{d.x, d.y, d.w, d.h};
    if (fill < 1 && c.fillMethod == FillMethod::Horizontal) {
      // Shows the left part of the rect; flipped, that part comes from the image's right.
      src.w = int(std::lround(float(tw) * fill));
      if (c.flipX) src.x = tw - src.w;
      dst.w = d.w * float(src.w) / float(tw);
    } else if (fill < 1 && c.fillMethod == FillMethod::Vertical) {
      // Fills from the bottom up, like a gauge.
      src.h = int(std::lround(float(th) * fill));
      if (!c.flipY) src.y = th - src.h;
      dst.h = d.h * float(src.h) / float(th);
      dst.y = d.y + d.h - dst.h;
    }
    if (src.w <= 0 || src.h <= 0) return;
    const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    if (c.rotation == 0) {
      SDL_Rect to = whole ? snapped : roundRect({dst.x, dst.y, dst.w, dst.h});
      if (pt.cropped()) {
        SDL_FRect shown{float(to.x), float(to.y), float(to.w), float(to.h)};
        if (!contentPart(pt, src, shown, c.flipX, c.flipY)) return;
        to = roundRect({shown.x, shown.y, shown.w, shown.h});
      }
      if (flip == 0 && whole && tint.a < 255 && to.w * to.h > kLargeFaded && drawFadedOnCpu(*c.picture, pt, to, tint))
        return;
      if (flip == 0 && whole && !isEmpty(pt.hole) && to.w == pt.storedWidth() && to.h == pt.storedHeight())
        copyAroundHole(t, pt.hole, to);
      else if (flip == 0)
        SDL_RenderCopy(r, t, &src, &to);
      else
        SDL_RenderCopyEx(r, t, &src, &to, 0, nullptr, SDL_RendererFlip(flip));
      return;
    }
    const Vec2 pivot = pivotOf(c, d);
    if (whole && tw == exactW && th == exactH) {
      // Turned about the same pivot at the texture's own size, so the turn needs no scaling.
      dst = {d.x + (d.w - float(tw)) * c.pivot.x, d.y + (d.h - float(th)) * c.pivot.y, float(tw), float(th)};
    }
    if (whole && flip == 0 && c.picture->composed && dst.w * dst.h > kSmallTurned) {
      if (const auto e = entryFor(*c.picture); e->composedBgra && drawTurnedOnCpu(*e->composedBgra, d, c.rotation, pivot, tint))
        return;
    }
    if (pt.cropped() && !contentPart(pt, src, dst, c.flipX, c.flipY)) return;
    if (dst.w * dst.h <= kSmallTurned) {
      if (whole && flip == 0 && !c.picture->composed && !pt.cropped() && tw == exactW && th == exactH &&
          drawTurnedSprite(c, pt, {dst.x, dst.y}, tint))
        return;
      drawTurnedQuad(c, t, src, {float(pt.storedWidth()), float(pt.storedHeight())}, dst, pivot, tint);
      return;
    }
    const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
    SDL_RenderCopyExF(r, t, &src, &dst, c.rotation, &centre, SDL_RendererFlip(flip));
  }

  // A picture copied one to one as the four bands round its transparent hole.
  void copyAroundHole(SDL_Texture* t, PixelBox hole, SDL_Rect to) {
    const int right = hole.x + hole.w, bottom = hole.y + hole.h;
    const SDL_Rect bands[4] = {{0, 0, to.w, hole.y},
                               {0, bottom, to.w, to.h - bottom},
                               {0, hole.y, hole.x, hole.h},
                               {right, hole.y, to.w - right, hole.h}};
    for (const SDL_Rect& b : bands) {
      if (b.w <= 0 || b.h <= 0) continue;
      const SDL_Rect at{to.x + b.x, to.y + b.y, b.w, b.h};
      SDL_RenderCopy(r, t, &b, &at);
    }
  }

  // A large turned picture whose pixels are at hand (a composed one: the reward wheel),
  // turned on the CPU into a streaming texture and copied one to one, over only the part that
  // can show something (a round picture's turned square leaves out its corners). False when
  // the texture cannot be had.
  // How far from `pivot` a composed picture drawn over `d` shows anything, turned any way, in
  // output pixels: its content's radius, with the two source pixels a bilinear sample reaches.
  float turnedReach(const Image& bgra, Rect d, Vec2 pivot) {
    if (reachOfImage != &bgra || reachComposition != compositions) {
      reachOfImage = &bgra;
      reachComposition = compositions;
      imageReach = shownRadius(bgra);
    }
    const float scale = std::max(d.w / float(std::max(1, bgra.width)), d.h / float(std::max(1, bgra.height)));
    const Vec2 off{pivot.x - (d.x + d.w / 2), pivot.y - (d.y + d.h / 2)};
    return (imageReach + 2) * scale + std::sqrt(off.x * off.x + off.y * off.y);
  }

  bool drawTurnedOnCpu(const Image& bgra, Rect d, float degrees, Vec2 pivot, SDL_Color tint) {
    const float reach = turnedReach(bgra, d, pivot);
    const SDL_Rect& clip = clips.back();
    const PixelBox turned = turnedBox(d, degrees, pivot, {clip.x, clip.y, clip.w, clip.h}, reach);
    return copyFromCpu(turned, tint, [&](uint8_t* pixels, int pitch) {
      drawTurnedPremultiplied(bgra, d, degrees, pivot, turned, pixels, pitch, reach, tint.a);
    });
  }

  // A large picture drawn faded and unturned (a panel fading in or out, scaled as it pops),
  // scaled and faded on the CPU from its pixels and copied one to one. False when its pixels
  // or the texture cannot be had.
  bool drawFadedOnCpu(const Picture& picture, const PictureTexture& pt, SDL_Rect to, SDL_Color tint) {
    const Image* source = fadeSourceOf(entryFor(picture), pt);
    if (!source) return false;
    const SDL_Rect& clip = clips.back();
    const Rect dst{float(to.x), float(to.y), float(to.w), float(to.h)};
    const PixelBox area = turnedBox(dst, 0, {dst.x, dst.y}, {clip.x, clip.y, clip.w, clip.h});
    ++stats.fadedOnCpu;
    return copyFromCpu(area, tint, [&](uint8_t* pixels, int pitch) {
      drawTurnedPremultiplied(*source, dst, 0, {dst.x, dst.y}, area, pixels, pitch, kAnyReach, tint.a);
    });
  }

  // Writes `area` (output pixels, blue first, straight, fade included) with `write` into the
  // streaming texture and blends it there one to one, tinted by tint's colour alone.
  template <class Write>
  bool copyFromCpu(PixelBox area, SDL_Color tint, const Write& write) {
    if (area.w <= 0 || area.h <= 0) return true;
    if (!turnTexture || turnWidth < area.w || turnHeight < area.h) {
      if (turnTexture) SDL_DestroyTexture(turnTexture);
      turnWidth = std::max(turnWidth, area.w);
      turnHeight = std::max(turnHeight, area.h);
      turnTexture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, turnWidth, turnHeight);
      if (!turnTexture) return false;
      SDL_SetTextureBlendMode(turnTexture, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect part{0, 0, area.w, area.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(turnTexture, &part, &pixels, &pitch) != 0) return false;
    write(static_cast<uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(turnTexture);
    SDL_SetTextureColorMod(turnTexture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(turnTexture, 255);
    const SDL_Rect at{area.x, area.y, area.w, area.h};
    SDL_RenderCopy(r, turnTexture, &part, &at);
    return true;
  }

  // The premultiplied pixels (blue first) of `pt`, one of e's textures, read back once and
  // kept while it is drawn faded; those not drawn faded for a while are let go.
  const Image* fadeSourceOf(const std::shared_ptr<PictureTextures>& e, const PictureTexture& pt) {
    for (FadeSource& s : fadeSources)
      // A texture made since at the address of one let go has not been marked.
      if (s.texture == pt.texture && SDL_GetTextureUserData(pt.texture) == &fadeSources && s.owner.lock() == e) {
        s.used = frame;
        return &s.pixels;
      }
    // Read in the output's own order (blue first), which needs no conversion.
    Image pixels = pixelsOf(pt, SDL_PIXELFORMAT_ARGB8888);
    if (pixels.empty()) return nullptr;
    premultiply(pixels);
    SDL_SetTextureUserData(pt.texture, &fadeSources);
    if (fadeSources.size() >= kTurnSources) fadeSources.erase(fadeSources.begin());
    fadeSources.push_back({e, pt.texture, std::move(pixels), frame});
    return &fadeSources.back().pixels;
  }

  void dropStaleFadeSources() {
    std::erase_if(fadeSources, [&](const FadeSource& s) { return s.used + kFadeSourceLists < frame || s.owner.expired(); });
    if (fadeSources.empty() && readTarget) {
      SDL_DestroyTexture(readTarget);
      readTarget = nullptr;
      readWidth = readHeight = 0;
    }
  }

  // The pixels of a texture in `format`, read back through a target it is copied to
  // unblended; empty when the renderer cannot. The target is kept for the next read back
  // (making one of a large picture's size costs more than the copy), until the pixels read
  // for fading are let go.
  Image pixelsOf(const PictureTexture& pt, Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    if (!readTarget || readWidth < pt.storedWidth() || readHeight < pt.storedHeight()) {
      if (readTarget) SDL_DestroyTexture(readTarget);
      readWidth = std::max(readWidth, pt.storedWidth());
      readHeight = std::max(readHeight, pt.storedHeight());
      readTarget = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, readWidth, readHeight);
      if (!readTarget) return {};
    }
    SDL_Texture* output = SDL_GetRenderTarget(r);
    Image image;
    ++stats.pixelReadBacks;
    if (SDL_SetRenderTarget(r, readTarget) == 0) {
      SDL_RenderSetClipRect(r, nullptr);
      SDL_SetTextureBlendMode(pt.texture, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(pt.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(pt.texture, 255);
      const SDL_Rect part{0, 0, pt.storedWidth(), pt.storedHeight()};
      SDL_RenderCopy(r, pt.texture, nullptr, &part);
      SDL_SetTextureBlendMode(pt.texture, SDL_BLENDMODE_BLEND);
      image.width = pt.storedWidth();
      image.height = pt.storedHeight();
      image.rgba.resize(size_t(pt.storedWidth()) * size_t(pt.storedHeight()) * 4);
      if (SDL_RenderReadPixels(r, &part, format, image.rgba.data(), pt.storedWidth() * 4) != 0) image = {};
    }
    SDL_SetRenderTarget(r, output);
    SDL_RenderSetClipRect(r, nullptr);
    applyClip();
    return image;
  }

  // A small picture drawn turned at its texture's own size, `at` being where its unturned
  // top-left would be: a copy of it turned by the nearest of kTurnSteps angles, made once
  // on the CPU and copied one to one, so a spinning coin costs a plain copy a frame. False
  // when the copy cannot be made.
  bool drawTurnedSprite(const DrawCommand& c, const PictureTexture& pt, Vec2 at, SDL_Color tint) {
    const auto e = entryFor(*c.picture);
    const int step = turnStep(c.rotation, kTurnSteps);
    const DerivedTextures::Key key{e.get(), pt.texture, kTurnedSprite,
                                   {pt.width, pt.height, step, int(std::lround(c.pivot.x * 4096)),
                                    int(std::lround(c.pivot.y * 4096))}};
    const DerivedTextures::Made* made = derived.find(key, e);
    if (!made) {
      if (turnFrame != frame) {
        turnFrame = frame;
        turnsMade = 0;
      }
      // Drawn as triangles this frame and from its copy once made: a stand-in, redrawn then.
      if (turnsMade >= kTurnsPerFrame) {
        standIn = true;
        return false;
      }
      ++turnsMade;
      const Image* found = turnSourceOf(e, pt);
      if (!found) return false;
      const Image& source = *found;
      const Rect local{0, 0, float(pt.width), float(pt.height)};
      const Vec2 pivot{local.w * c.pivot.x, local.h * c.pivot.y};
      const float degrees = float(step) * 360.f / float(kTurnSteps);
      const int reach = 2 * (pt.width + pt.height);
      const PixelBox turned = turnedBox(local, degrees, pivot, {-reach, -reach, 2 * reach, 2 * reach});
      if (turned.w <= 0 || turned.h <= 0) return true;
      SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, turned.w, turned.h, 32, SDL_PIXELFORMAT_RGBA32));
      if (!s) return false;
      drawTurned(source, local, degrees, pivot, turned, static_cast<uint8_t*>(s->pixels), s->pitch);
      const PictureTexture t = textureOf(r, *s);
      if (!t) return false;
      ++stats.derivedTextures;
      made = &derived.keep(key, e, {t, turned.x, turned.y});
    }
    SDL_Texture* t = made->texture.texture;
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    const SDL_Rect to{int(std::lround(at.x)) + made->dx, int(std::lround(at.y)) + made->dy, made->texture.width,
                      made->texture.height};
    SDL_RenderCopy(r, t, nullptr, &to);
    return true;
  }

  // The pixels of `pt`, one of e's textures, read back once and kept for its next turns.
  const Image* turnSourceOf(const std::shared_ptr<PictureTextures>& e, const PictureTexture& pt) {
    for (TurnSource& s : turnSources)
      if (s.texture == pt.texture && s.owner.lock() == e) return &s.pixels;
    Image pixels = pixelsOf(pt);
    if (pixels.empty()) return nullptr;
    if (turnSources.size() >= kTurnSources) turnSources.erase(turnSources.begin());
    turnSources.push_back({e, pt.texture, std::move(pixels)});
    return &turnSources.back().pixels;
  }

  // A small turned picture (a coin, a star) as two textured triangles: a turned copy would
  // make a turned surface of it on every draw.
  void drawTurnedQuad(const DrawCommand& c, SDL_Texture* t, SDL_Rect src, Vec2 size, SDL_FRect dst, Vec2 pivot,
                      SDL_Color tint) {
    float u0 = float(src.x) / size.x, u1 = float(src.x + src.w) / size.x;
    float v0 = float(src.y) / size.y, v1 = float(src.y + src.h) / size.y;
    if (c.flipX) std::swap(u0, u1);
    if (c.flipY) std::swap(v0, v1);
    const std::array<Vec2, 4> corners{{{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}}};
    const std::array<Vec2, 4> uv{{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};
    std::array<SDL_Vertex, 4> v{};
    for (size_t i = 0; i < 4; ++i) v[i] = vertex(rotateAbout(corners[i], pivot, c.rotation), tint, uv[i]);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderGeometry(r, t, v.data(), 4, idx, 6);
  }

  // Nine patches: corners at the borders' own scale, edges stretched along, centre both ways.
  // The picture is rasterised at that one scale so the corners stay crisp and unstretched.
  void drawSliced(const DrawCommand& c, Rect d) {
    const Picture& p = *c.picture;
    const float k = std::max(0.01f, c.sliceScale * box.scale);
    const PictureTexture pt = textureFor(p, float(p.width) * k, float(p.height) * k);
    SDL_Texture* t = pt.texture;
    if (!t) return;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const int tw = pt.width, th = pt.height;
    const float sx = float(tw) / float(p.width), sy = float(th) / float(p.height);
    // Borders larger than the drawn rect shrink together, keeping their proportions.
    float l = c.slice.left * k, rr = c.slice.right * k, tp = c.slice.top * k, b = c.slice.bottom * k;
    if (l + rr > d.w) {
      const float f = d.w / (l + rr);
      l *= f;
      rr *= f;
    }
    if (tp + b > d.h) {
      const float f = d.h / (tp + b);
      tp *= f;
      b *= f;
    }
    const SDL_Color tint = toSdl(c.color);
    const float srcX[4] = {0, c.slice.left * sx, float(tw) - c.slice.right * sx, float(tw)};
    const float srcY[4] = {0, c.slice.top * sy, float(th) - c.slice.bottom * sy, float(th)};
    const float dstX[4] = {d.x, d.x + l, d.x + d.w - rr, d.x + d.w};
    const float dstY[4] = {d.y, d.y + tp, d.y + d.h - b, d.y + d.h};
    // The nine parts, placed relative to `origin`.
    auto drawParts = [&](int originX, int originY) {
      for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
          const SDL_Rect src{int(std::lround(srcX[col])), int(std::lround(srcY[row])),
                             int(std::lround(srcX[col + 1] - srcX[col])),
                             int(std::lround(srcY[row + 1] - srcY[row]))};
          SDL_Rect dst = roundRect({dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]});
          if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
          dst.x -= originX;
          dst.y -= originY;
          if (pt.cropped()) {
            SDL_Rect part = src;
            SDL_FRect shown{float(dst.x), float(dst.y), float(dst.w), float(dst.h)};
            if (!contentPart(pt, part, shown, false, false)) continue;
            const SDL_Rect to = roundRect({shown.x, shown.y, shown.w, shown.h});
            SDL_RenderCopy(r, t, &part, &to);
            continue;
          }
          SDL_RenderCopy(r, t, &src, &dst);
        }
      }
    };
    // At rest, the parts are composed once into a texture of the panel's size and copied one
    // to one: nine scaled copies a frame cost a large panel more than its whole area once.
    const SDL_Rect whole = roundRect(d);
    const auto e = entryFor(p);
    if (whole.w > 0 && whole.h > 0 && e->holds(d.w, d.h, frame)) {
      const DerivedTextures::Key key{e.get(), t, kRestingNinePatch,
                                     {whole.w, whole.h, int(std::lround(k * 4096)), int(std::lround(l * 64)),
                                      int(std::lround(rr * 64)), int(std::lround(tp * 64)), int(std::lround(b * 64))}};
      const DerivedTextures::Made* made = derived.find(key, e);
      if (!made) {
        if (PictureTexture composed = composeParts(whole.w, whole.h, t, [&] { drawParts(whole.x, whole.y); })) {
          ++stats.derivedTextures;
          made = &derived.keep(key, e, {composed, 0, 0});
        }
      }
      if (made) {
        SDL_Texture* m = made->texture.texture;
        SDL_SetTextureColorMod(m, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(m, tint.a);
        SDL_RenderCopy(r, m, nullptr, &whole);
        return;
      }
    }
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    drawParts(0, 0);
  }

  // A w x h texture holding what `draw` copies of `source` into it unblended (the parts of a
  // picture laid side by side keep their own alpha); empty when the renderer cannot.
  template <class Draw>
  PictureTexture composeParts(int w, int h, SDL_Texture* source, Draw draw) {
    SDL_Texture* target = SDL_CreateTexture(r, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return {};
    SDL_Texture* output = SDL_GetRenderTarget(r);
    bool drawn = false;
    if (SDL_SetRenderTarget(r, target) == 0) {
      SDL_RenderSetClipRect(r, nullptr);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
      SDL_RenderClear(r);
      SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(source, 255, 255, 255);
      SDL_SetTextureAlphaMod(source, 255);
      draw();
      SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
      drawn = true;
    }
    SDL_SetRenderTarget(r, output);
    SDL_RenderSetClipRect(r, nullptr);
    applyClip();
    if (!drawn) {
      SDL_DestroyTexture(target);
      return {};
    }
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    PictureTexture composed;
    composed.texture = target;
    composed.width = w;
    composed.height = h;
    return composed;
  }

  // A clock wipe from twelve o'clock, clockwise, as a triangle fan over the rect.
  void drawRadial(const DrawCommand& c, Rect d, SDL_Texture* t, float fill, SDL_Color tint) {
    const float end = fill * 360;
    auto edge = [](float degrees) {
      const float a = degrees * std::numbers::pi_v<float> / 180;
      const float dx = std::sin(a), dy = -std::cos(a);
      const float m = std::max(std::abs(dx), std::abs(dy));
      return Vec2{dx / m * 0.5f, dy / m * 0.5f};
    };
    std::vector<Vec2> local{{0, 0}, edge(0)};
    for (float corner : {45.f, 135.f, 225.f, 315.f})
      if (corner < end) local.push_back(edge(corner));
    local.push_back(edge(end));
    const Vec2 pivot = pivotOf(c, d);
    std::vector<SDL_Vertex> v;
    for (Vec2 p : local) {
      const float u = p.x + 0.5f, w = p.y + 0.5f;
      const Vec2 pos = rotateAbout({d.x + u * d.w, d.y + w * d.h}, pivot, c.rotation);
      v.push_back(vertex(pos, tint, {c.flipX ? 1 - u : u, c.flipY ? 1 - w : w}));
    }
    std::vector<int> idx;
    for (int i = 1; i + 1 < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(r, t, v.data(), int(v.size()), idx.data(), int(idx.size()));
  }

  static float textTop(const DrawCommand& c, Rect d, const TextLayout& layout) {
    const float h = layout.height();
    return c.vAlign == VAlign::Top ? d.y : c.vAlign == VAlign::Middle ? d.y + (d.h - h) / 2 : d.y + d.h - h;
  }

  static float lineLeft(const DrawCommand& c, Rect d, const LaidLine& line) {
    return c.hAlign == HAlign::Left     ? d.x
           : c.hAlign == HAlign::Center ? d.x + (d.w - line.width) / 2
                                        : d.x + d.w - line.width;
  }

  void drawText(const DrawCommand& c) {
    if (c.runs.empty()) return;
    const Rect d = box.toOutput(c.rect);
    const int px = std::max(1, int(std::lround(c.fontSize * box.scale)));
    const TextLayout layout = layoutText(*fonts, c.runs, px, c.wrap ? d.w : 0);
    if (layout.lines.empty()) return;
    float y = textTop(c, d, layout);
    const Vec2 pivot = pivotOf(c, d);
    for (const LaidLine& line : layout.lines) {
      const float x0 = lineLeft(c, d, line);
      for (const LaidSegment& seg : line.segments) {
        if (seg.color.a <= 0) continue;
        // Whole pixels keep glyphs as sharp as they were rendered.
        const float left = std::round(x0 + seg.x), top = std::round(y);
        if (c.rotation == 0 && drawNumber(seg, px, left, top)) continue;
        const TextEntry* e = textTexture(seg.text, px, seg.bold, seg.color);
        if (!e) continue;
        SDL_SetTextureAlphaMod(e->texture, channel(seg.color.a));
        const SDL_FRect dst{left, top, float(e->w), float(e->h)};
        if (c.rotation == 0) {
          SDL_RenderCopyF(r, e->texture, nullptr, &dst);
        } else {
          const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
          SDL_RenderCopyExF(r, e->texture, nullptr, &dst, c.rotation, &centre, SDL_FLIP_NONE);
        }
      }
      y += layout.lineSkip;
    }
  }

  // A number (digits and separators) drawn glyph by glyph, each from a texture of its own
  // placed at the advances: a count-up shows a new value every frame, and each value drawn
  // whole would be rendered into a texture of its own. Where the glyphs' advances add up to
  // the width of the whole (no kerning between them) the pixels are the same; otherwise, or
  // for a long text, it is left to be drawn whole.
  bool drawNumber(const LaidSegment& seg, int px, float left, float top) {
    constexpr size_t kMaxGlyphs = 32;
    const std::string& s = seg.text;
    auto numeric = [](char ch) { return (ch >= '0' && ch <= '9') || ch == ',' || ch == '.'; };
    if (s.size() < 2 || s.size() > kMaxGlyphs || !std::all_of(s.begin(), s.end(), numeric)) return false;
    std::array<const TextEntry*, kMaxGlyphs> glyphs{};
    int width = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      glyphs[i] = textTexture(std::string(1, s[i]), px, seg.bold, seg.color);
      if (!glyphs[i]) return false;
      width += glyphs[i]->w;
    }
    if (width != int(std::lround(seg.width))) return false;
    const Uint8 alpha = channel(seg.color.a);
    int x = int(left);
    for (size_t i = 0; i < s.size(); ++i) {
      SDL_SetTextureAlphaMod(glyphs[i]->texture, alpha);
      const SDL_Rect dst{x, int(top), glyphs[i]->w, glyphs[i]->h};
      SDL_RenderCopy(r, glyphs[i]->texture, nullptr, &dst);
      x += glyphs[i]->w;
    }
    return true;
  }

  void drawLine(const DrawCommand& c) {
    if (c.color.a <= 0) return;
    std::vector<Vec2> pts;
    for (Vec2 p : c.points) {
      const Vec2 o = box.toOutput(p);
      if (pts.empty() || std::hypot(o.x - pts.back().x, o.y - pts.back().y) > 1e-3f) pts.push_back(o);
    }
    if (pts.size() < 2) return;
    // Thinner than a pixel would drop out; keep hairlines visible.
    const float half = std::max(0.5f, c.width * box.scale / 2);
    auto normal = [&](size_t i) {
      const Vec2 dv = pts[i + 1] - pts[i];
      const float len = std::hypot(dv.x, dv.y);
      return Vec2{-dv.y / len, dv.x / len};
    };
    const SDL_Color col = toSdl(c.color);
    std::vector<SDL_Vertex> v;
    for (size_t i = 0; i < pts.size(); ++i) {
      Vec2 m;
      float len = half;
      if (i == 0) {
        m = normal(0);
      } else if (i + 1 == pts.size()) {
        m = normal(i - 1);
      } else {
        // Mitred joint: offset along the mean normal, lengthened so both edges stay parallel,
        // with the length limited for very sharp turns.
        const Vec2 a = normal(i - 1), b = normal(i);
        m = a + b;
        const float ml = std::hypot(m.x, m.y);
        if (ml < 1e-3f) {
          m = a;
        } else {
          m = m * (1 / ml);
          len = half / std::max(0.25f, m.x * a.x + m.y * a.y);
        }
      }
      v.push_back(vertex(pts[i] + m * len, col));
      v.push_back(vertex(pts[i] - m * len, col));
    }
    std::vector<int> idx;
    for (int i = 0; i + 1 < int(pts.size()); ++i) {
      const int k = i * 2;
      idx.insert(idx.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
    }
    SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, FontFiles fonts)
    : impl_(std::make_unique<Impl>(renderer, std::move(fonts))) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::draw(const DrawList& list) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->r, &w, &h);
  impl_->drawList(list, w, h, true);
}

void SdlRenderer::keepsOutput(bool kept) {
  impl_->outputKept = kept;
  impl_->outputKnown = false;
  impl_->layer.setPartialOutput(kept);
}

void SdlRenderer::forgetOutput() { impl_->outputKnown = false; }

const std::vector<PixelBox>& SdlRenderer::lastDamage() const { return impl_->damage; }

Image SdlRenderer::renderToImage(const DrawList& list, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  SDL_Renderer* r = impl_->r;
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) {
    SDL_Log("render target: %s", SDL_GetError());
    return {};
  }
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  const Letterbox shown = impl_->box;
  Image image;
  if (SDL_SetRenderTarget(r, target) == 0) {
    impl_->drawList(list, width, height, false);
    image = makeImage(width, height);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) != 0) {
      SDL_Log("read pixels: %s", SDL_GetError());
      image = {};
    }
  }
  SDL_SetRenderTarget(r, previous);
  SDL_DestroyTexture(target);
  impl_->box = shown;
  return image;
}

bool SdlRenderer::saveScreenshot(const DrawList& list, const std::filesystem::path& file) {
  const std::vector<uint8_t> png = encodePng(renderToImage(list, kCanvasWidth, kCanvasHeight));
  if (png.empty()) return false;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(out);
}

const Letterbox& SdlRenderer::letterbox() const { return impl_->box; }

const TextMetrics& SdlRenderer::textMetrics() const { return impl_->metrics; }

void SdlRenderer::setPictureImage(const Picture& picture, const Image& image) {
  impl_->setPictureImage(picture, image);
}

bool SdlRenderer::wouldRedrawSharper() const { return impl_->standIn; }

void SdlRenderer::usePictureCache(const std::filesystem::path& folder, uint64_t maxBytes) {
  impl_->pictureCache = folder.empty() ? nullptr : std::make_shared<const RasterCache>(folder, maxBytes);
}

const SdlRenderer::Stats& SdlRenderer::stats() const {
  impl_->stats.layerCompositions = impl_->layer.compositions();
  impl_->stats.madeLater = impl_->later.made();
  return impl_->stats;
}

size_t SdlRenderer::pictureBytes() const {
  size_t n = 0;
  for (const auto& weak : impl_->entries)
    if (auto e = weak.lock()) n += e->bytes();
  return n;
}

}  // namespace platform
