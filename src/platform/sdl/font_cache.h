#pragma once

// Internal to the SDL layer: includes SDL_ttf.

#include <SDL2/SDL_ttf.h>

#include <list>
#include <string>
#include <unordered_map>

#include "platform/sdl/sdl_text_metrics.h"

namespace platform {

// Open fonts by pixel size and weight. Opening is slow and each size is its own font, so the
// recently used ones are kept, up to a bound.
class FontCache {
 public:
  explicit FontCache(FontFiles files);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Null when the face cannot be opened. Stays valid until `kMaxFonts` other sizes are asked for.
  TTF_Font* font(int pixelSize, bool bold);
  bool usable();
  // Width in pixels of `text` at that size and weight; 0 for empty text or no font. Measured
  // once: shaping is slow, and labels are measured and laid out again every frame.
  int width(int pixelSize, bool bold, const std::string& text);

  static constexpr size_t kMaxFonts = 24;
  // Widths kept before they are all forgotten: far more than the texts a scene shows.
  static constexpr size_t kMaxWidths = 8192;

 private:
  struct Entry {
    int size;
    bool bold;
    TTF_Font* font;
  };
  FontFiles files_;
  bool ttfReady_ = false;
  bool regularMissing_ = false, boldMissing_ = false;
  std::list<Entry> fonts_;  // most recently used first
  std::unordered_map<std::string, int> widths_;  // by size, weight and text
};

// Width in pixels of `text` in `font`; 0 for empty text or no font.
int textWidth(TTF_Font* font, const std::string& text);

}  // namespace platform
