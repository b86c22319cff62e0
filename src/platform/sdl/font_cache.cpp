#include "platform/sdl/font_cache.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform {

FontCache::FontCache(FontFiles files) : files_(std::move(files)) {
  // TTF_Init counts its callers, so every cache pairs its own call with TTF_Quit.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) SDL_Log("SDL_ttf: %s", TTF_GetError());
}

FontCache::~FontCache() {
  for (auto& e : fonts_) TTF_CloseFont(e.font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* FontCache::font(int pixelSize, bool bold) {
  if (!ttfReady_) return nullptr;
  pixelSize = std::max(1, pixelSize);
  for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
    if (it->size == pixelSize && it->bold == bold) {
      fonts_.splice(fonts_.begin(), fonts_, it);
      return it->font;
    }
  }
  bool& missing = bold ? boldMissing_ : regularMissing_;
  if (missing) return bold ? font(pixelSize, false) : nullptr;
  // 72 dpi, so the point size is the em size in pixels.
  TTF_Font* f = TTF_OpenFont((bold ? files_.bold : files_.regular).c_str(), pixelSize);
  if (!f) {
    SDL_Log("font %s: %s", (bold ? files_.bold : files_.regular).c_str(), TTF_GetError());
    missing = true;
    return bold ? font(pixelSize, false) : nullptr;
  }
  fonts_.push_front({pixelSize, bold, f});
  if (fonts_.size() > kMaxFonts) {
    TTF_CloseFont(fonts_.back().font);
    fonts_.pop_back();
  }
  return f;
}

bool FontCache::usable() { return font(16, false) != nullptr; }

int FontCache::width(int pixelSize, bool bold, const std::string& text) {
  if (text.empty()) return 0;
  std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + text;
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  TTF_Font* f = font(pixelSize, bold);
  // No font now may be a font later: only what was measured is kept.
  if (!f) return 0;
  const int w = textWidth(f, text);
  if (widths_.size() >= kMaxWidths) widths_.clear();
  widths_.emplace(std::move(key), w);
  return w;
}

int textWidth(TTF_Font* font, const std::string& text) {
  if (!font || text.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace platform
