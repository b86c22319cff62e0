#pragma once

// Internal to the SDL layer.

#include <string>
#include <vector>

#include "platform/ui/draw_list.h"
#include "platform/sdl/font_cache.h"

namespace platform {

// A stretch of one line in one style, placed at `x` pixels from the line start.
struct LaidSegment {
  std::string text;
  Color color;
  bool bold = false;
  float x = 0;
  float width = 0;
};

struct LaidLine {
  std::vector<LaidSegment> segments;
  float width = 0;
};

struct TextLayout {
  std::vector<LaidLine> lines;
  float lineHeight = 0;  // height of one line's glyph box
  float lineSkip = 0;    // baseline to baseline
  float height() const {
    return lines.empty() ? 0 : lineSkip * float(lines.size() - 1) + lineHeight;
  }
};

// Lays `runs` out in fonts of `pixelSize`. A newline always breaks; with `maxWidth` > 0 lines
// also break between words so that none is wider, except a single word that alone is.
TextLayout layoutText(FontCache& fonts, const std::vector<TextRun>& runs, int pixelSize,
                      float maxWidth);

}  // namespace platform
