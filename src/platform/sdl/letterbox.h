#pragma once

#include "platform/ui/draw_list.h"
#include "platform/math.h"

namespace platform {

inline constexpr int kCanvasWidth = 1280;
inline constexpr int kCanvasHeight = 720;

// Where the canvas sits in an output of some size: scaled uniformly to fit, centred, with
// black bars on the sides that do not fill. Used both to draw and to map input back.
struct Letterbox {
  float scale = 1;
  float offsetX = 0, offsetY = 0;
  int canvasWidth = kCanvasWidth, canvasHeight = kCanvasHeight;

  Vec2 toOutput(Vec2 canvas) const { return {offsetX + canvas.x * scale, offsetY + canvas.y * scale}; }
  Vec2 toCanvas(Vec2 output) const { return {(output.x - offsetX) / scale, (output.y - offsetY) / scale}; }
  Rect toOutput(Rect canvas) const;
  // The canvas itself in output pixels: everything outside is bar.
  Rect canvasArea() const { return toOutput(Rect{0, 0, float(canvasWidth), float(canvasHeight)}); }
};

// An empty output gives scale 1 and no offset, so mapping never divides by zero.
Letterbox fitCanvas(int outputWidth, int outputHeight, int canvasWidth = kCanvasWidth,
                    int canvasHeight = kCanvasHeight);

}  // namespace platform
