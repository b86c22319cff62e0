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

#include "platform/sdl/font_cache.h"
#include "platform/sdl/text_layout.h"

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

Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

bool isSvg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  return ext == ".svg";
}

std::optional<std::vector<uint8_t>> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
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

SDL_Texture* textureFromSurface(SDL_Renderer* r, SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, surface);
  SDL_FreeSurface(surface);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// What a picture's `texture` slot holds: its textures on one renderer. Textures are freed with
// the last reference to the picture, unless that renderer has gone (and took them with it).
struct PictureTextures {
  std::weak_ptr<int> owner;
  bool svg = false;
  bool failed = false;
  std::vector<uint8_t> svgBytes;
  std::optional<Image> pixels;  // a generated picture's own pixels
  SDL_Texture* native = nullptr;
  struct Sized {
    int key;
    SDL_Texture* texture;
    uint64_t used;
  };
  std::vector<Sized> sized;

  void release() {
    if (native) SDL_DestroyTexture(native);
    native = nullptr;
    for (auto& s : sized) SDL_DestroyTexture(s.texture);
    sized.clear();
  }
  ~PictureTextures() {
    if (!owner.expired()) release();
  }
};

SDL_Texture* textureFromImage(SDL_Renderer* r, const Image& image) {
  if (image.empty()) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                     image.height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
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
  std::vector<std::weak_ptr<PictureTextures>> entries;

  struct TextEntry {
    SDL_Texture* texture;
    int w, h;
    std::list<TextKey>::iterator lru;
  };
  std::list<TextKey> textLru;  // most recently used first
  std::unordered_map<TextKey, TextEntry, TextKeyHash> texts;

  std::vector<SDL_Rect> clips;

  Impl(SDL_Renderer* renderer, FontFiles files)
      : r(renderer), fonts(std::make_shared<FontCache>(std::move(files))), metrics(fonts) {}

  ~Impl() {
    for (auto& weak : entries) {
      if (auto e = weak.lock()) {
        e->release();
        e->owner.reset();
      }
    }
    for (auto& [key, entry] : texts) SDL_DestroyTexture(entry.texture);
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
    e->svg = isSvg(picture.source);
    if (picture.pixels) {
      // A picture made from pixels (pictureFromImage) draws them; it has no file to read.
      e->svg = false;
      e->native = textureFromImage(r, *picture.pixels);
      e->failed = !e->native;
    } else if (previous && previous->pixels) {
      e->pixels = previous->pixels;
      e->native = textureFromImage(r, *e->pixels);
    }
    picture.texture = e;
    if (entries.size() >= 64 && entries.size() % 64 == 0)
      std::erase_if(entries, [](auto& w) { return w.expired(); });
    entries.push_back(e);
    return e;
  }

  // The texture to draw `picture` with at a drawn size of w x h output pixels.
  SDL_Texture* textureFor(const Picture& picture, float w, float h) {
    auto e = entryFor(picture);
    if (e->failed) return nullptr;
    if (!e->svg) {
      if (!e->native && !e->pixels && !picture.source.empty()) {
        ++stats.fileLoads;
        e->native = textureFromSurface(r, IMG_Load(picture.source.c_str()));
        if (!e->native) {
          SDL_Log("picture %s: %s", picture.source.c_str(), IMG_GetError());
          e->failed = true;
        }
      }
      return e->native;
    }
    if (e->svgBytes.empty()) {
      ++stats.fileLoads;
      auto bytes = readFile(picture.source);
      if (!bytes || bytes->empty()) {
        SDL_Log("picture %s: cannot read", picture.source.c_str());
        e->failed = true;
        return nullptr;
      }
      e->svgBytes = std::move(*bytes);
    }
    // Rasterise along the axis that needs the larger scale, so neither axis is magnified.
    const bool byWidth = picture.width <= 0 || picture.height <= 0 ||
                         w / float(picture.width) >= h / float(picture.height);
    const int size = svgRasterSize(byWidth ? w : h);
    const int key = size * 2 + (byWidth ? 0 : 1);
    ++tick;
    for (auto& s : e->sized) {
      if (s.key == key) {
        s.used = tick;
        return s.texture;
      }
    }
    SDL_RWops* rw = SDL_RWFromConstMem(e->svgBytes.data(), int(e->svgBytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, byWidth ? size : 0, byWidth ? 0 : size) : nullptr;
    if (rw) SDL_RWclose(rw);
    ++stats.svgRasterisations;
    SDL_Texture* t = textureFromSurface(r, surface);
    if (!t) {
      SDL_Log("picture %s: %s", picture.source.c_str(), IMG_GetError());
      e->failed = true;
      return nullptr;
    }
    if (e->sized.size() >= kMaxSizesPerPicture) {
      auto oldest = std::min_element(e->sized.begin(), e->sized.end(),
                                     [](auto& a, auto& b) { return a.used < b.used; });
      SDL_DestroyTexture(oldest->texture);
      e->sized.erase(oldest);
    }
    e->sized.push_back({key, t, tick});
    return t;
  }

  void setPictureImage(const Picture& picture, const Image& image) {
    auto e = entryFor(picture);
    e->release();
    e->svg = false;
    e->failed = false;
    e->pixels = image;
    e->native = textureFromImage(r, image);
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

  void drawList(const DrawList& list, int width, int height) {
    box = fitCanvas(width, height);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    clips.assign(1, roundRect(box.canvasArea()));
    applyClip();
    for (const DrawCommand& c : list.commands) {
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
      if (clipEmpty()) continue;
      switch (c.kind) {
        case DrawCommand::Kind::Picture:
          drawPicture(c);
          break;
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
    SDL_RenderSetClipRect(r, nullptr);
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
    SDL_Texture* t = textureFor(*c.picture, d.w, d.h);
    if (!t) return;
    const float fill = std::min(1.f, c.fillAmount);
    const SDL_Color tint = toSdl(c.color);
    if (fill < 1 && c.fillMethod == FillMethod::Radial360) {
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      drawRadial(c, d, t, fill, tint);
      return;
    }
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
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
      // As with solids, tiles laid edge to edge must not show seams.
      const SDL_Rect snapped = roundRect({dst.x, dst.y, dst.w, dst.h});
      if (flip == 0)
        SDL_RenderCopy(r, t, &src, &snapped);
      else
        SDL_RenderCopyEx(r, t, &src, &snapped, 0, nullptr, SDL_RendererFlip(flip));
      return;
    }
    const Vec2 pivot = pivotOf(c, d);
    const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
    SDL_RenderCopyExF(r, t, &src, &dst, c.rotation, &centre, SDL_RendererFlip(flip));
  }

  // Nine patches: corners at the borders' own scale, edges stretched along, centre both ways.
  // The picture is rasterised at that one scale so the corners stay crisp and unstretched.
  void drawSliced(const DrawCommand& c, Rect d) {
    const Picture& p = *c.picture;
    const float k = std::max(0.01f, c.sliceScale * box.scale);
    SDL_Texture* t = textureFor(p, float(p.width) * k, float(p.height) * k);
    if (!t) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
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
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    const float srcX[4] = {0, c.slice.left * sx, float(tw) - c.slice.right * sx, float(tw)};
    const float srcY[4] = {0, c.slice.top * sy, float(th) - c.slice.bottom * sy, float(th)};
    const float dstX[4] = {d.x, d.x + l, d.x + d.w - rr, d.x + d.w};
    const float dstY[4] = {d.y, d.y + tp, d.y + d.h - b, d.y + d.h};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        const SDL_Rect src{int(std::lround(srcX[col])), int(std::lround(srcY[row])),
                           int(std::lround(srcX[col + 1] - srcX[col])),
                           int(std::lround(srcY[row + 1] - srcY[row]))};
        const SDL_Rect dst = roundRect({dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]});
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        SDL_RenderCopy(r, t, &src, &dst);
      }
    }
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

  void drawText(const DrawCommand& c) {
    if (c.runs.empty()) return;
    const Rect d = box.toOutput(c.rect);
    const int px = std::max(1, int(std::lround(c.fontSize * box.scale)));
    const TextLayout layout = layoutText(*fonts, c.runs, px, c.wrap ? d.w : 0);
    if (layout.lines.empty()) return;
    const float h = layout.height();
    float y = c.vAlign == VAlign::Top ? d.y : c.vAlign == VAlign::Middle ? d.y + (d.h - h) / 2 : d.y + d.h - h;
    const Vec2 pivot = pivotOf(c, d);
    for (const LaidLine& line : layout.lines) {
      const float x0 = c.hAlign == HAlign::Left     ? d.x
                       : c.hAlign == HAlign::Center ? d.x + (d.w - line.width) / 2
                                                    : d.x + d.w - line.width;
      for (const LaidSegment& seg : line.segments) {
        if (seg.color.a <= 0) continue;
        const TextEntry* e = textTexture(seg.text, px, seg.bold, seg.color);
        if (!e) continue;
        SDL_SetTextureAlphaMod(e->texture, channel(seg.color.a));
        // Whole pixels keep glyphs as sharp as they were rendered.
        const SDL_FRect dst{std::round(x0 + seg.x), std::round(y), float(e->w), float(e->h)};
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
  impl_->drawList(list, w, h);
}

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
    impl_->drawList(list, width, height);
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

const SdlRenderer::Stats& SdlRenderer::stats() const { return impl_->stats; }

}  // namespace platform
