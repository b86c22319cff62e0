/*
 * Measures a line of mixed regular and bold runs by adding up their widths, using an estimate when
 * no font is usable or the size is not positive.
 */
#include "platform/sdl/sdl_text_metrics.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/font_cache.h"

namespace platform {

SdlTextMetrics::SdlTextMetrics(FontFiles files) : fonts_(std::make_shared<FontCache>(std::move(files))) {}

SdlTextMetrics::SdlTextMetrics(std::shared_ptr<FontCache> fonts) : fonts_(std::move(fonts)) {}

SdlTextMetrics::~SdlTextMetrics() = default;

bool SdlTextMetrics::hasFonts() const { return fonts_ && fonts_->usable(); }

Vec2 SdlTextMetrics::measure(const std::vector<TextRun>& runs, float fontSize) const {
  if (!hasFonts() || fontSize <= 0) return estimate_.measure(runs, fontSize);
  // Fonts come in whole pixel sizes; scaling the result keeps fractional sizes continuous.
  const int size = std::max(1, int(std::lround(fontSize)));
  // Size 18.4 is measured at 18 and scaled by about 1.022; size 0.4 is measured at 1 and scaled by
  // 0.4.
  const float k = fontSize / float(size);
  int width = 0;
  for (auto& run : runs) width += fonts_->width(size, run.bold, run.text);
  const float height = float(TTF_FontHeight(fonts_->font(size, false)));
  return {float(width) * k, height * k};
}

}  // namespace platform
