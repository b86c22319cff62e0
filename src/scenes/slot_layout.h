#pragma once

#include "platform/math.h"

namespace game::slot_layout {

// The shared layout of a slot scene, in canvas pixels: bars at the top and the bottom, the
// reel window between them, cells of 130 px on a camera of 72 px per world unit.
inline constexpr float kTopBar = 96;
inline constexpr float kBottomBar = 140;
inline constexpr float kCellPx = 130;
inline constexpr float kSymbolPx = 120;
inline constexpr float kPixelsPerUnit = 72;
inline constexpr float kCell = kCellPx / kPixelsPerUnit;
inline constexpr float kSymbolScale = kSymbolPx / kPixelsPerUnit;
inline constexpr platform::Vec2 kWindowPx{5 * kCellPx, 3 * kCellPx};
// The window's centre sits midway between the bars; y counted up from the canvas bottom.
inline constexpr float kWindowCentreY = kBottomBar + (720 - kTopBar - kBottomBar) / 2;
// The same centre as an offset from the canvas centre, where centre-anchored nodes start.
inline constexpr platform::Vec2 kWindowCentreOffset{0, kWindowCentreY - 360};
// The side columns beside the reel frame (710 px wide, centred).
inline constexpr float kSideMargin = 22;
inline constexpr float kSideWidth = 250;

}  // namespace game::slot_layout
