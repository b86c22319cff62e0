/*
 * Computes the scale and offsets that centre a canvas in an output, and maps canvas rects through
 * them.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Rect Letterbox::toOutput(Rect canvas) const {
  const Vec2 p = toOutput(Vec2{canvas.x, canvas.y});
  return {p.x, p.y, canvas.w * scale, canvas.h * scale};
}

Letterbox fitCanvas(int outputWidth, int outputHeight, int canvasWidth, int canvasHeight) {
  Letterbox box;
  box.canvasWidth = canvasWidth;
  box.canvasHeight = canvasHeight;
  if (outputWidth <= 0 || outputHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return box;
  // The smaller ratio lets both sides fit: 1280x720 in 1920x1200 gives min(1.5, 1.67) = 1.5, so
  // the canvas covers 1920x1080 with offsets 0 and 60.
  box.scale = std::min(float(outputWidth) / float(canvasWidth), float(outputHeight) / float(canvasHeight));
  // Whole-pixel offsets keep the canvas edge and everything aligned to it on pixel boundaries.
  box.offsetX = std::floor((float(outputWidth) - float(canvasWidth) * box.scale) / 2);
  box.offsetY = std::floor((float(outputHeight) - float(canvasHeight) * box.scale) / 2);
  return box;
}

}  // namespace platform
