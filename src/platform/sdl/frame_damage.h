#pragma once

// Internal to the SDL layer.

#include <functional>
#include <vector>

#include "platform/sdl/turned_image.h"
#include "platform/ui/draw_list.h"

namespace platform {

// Where a frame differs from the one before, on an output that keeps its pixels between
// frames (the software renderer's window surface, an off-screen target): drawing the new list
// only inside these boxes leaves the same pixels as drawing all of it.
//
// The commands that can show are matched in order with the last frame's (equal command, drawn
// under an equal clip); what is left unmatched on either side is damage. A pixel outside the
// damage is covered by the same commands in the same order in both frames, so it cannot have
// changed. Two unchanged commands that swapped places are not both matched, so their overlap
// is damage too.
struct FrameDamage {
  // Output pixels of a clip rect in canvas pixels, rounded as the renderer rounds its clips.
  using PlaceClip = std::function<PixelBox(Rect)>;
  // Output pixels a drawable command may change, before its clip: generous rather than tight.
  using Reach = std::function<PixelBox(const DrawCommand&)>;

  // The boxes of `now` drawn over `before`, each cut to its clip and to `output`; unmerged.
  static std::vector<PixelBox> between(const std::vector<DrawCommand>& before,
                                       const std::vector<DrawCommand>& now, PixelBox output,
                                       const PlaceClip& placeClip, const Reach& reach);

  // Joins boxes that overlap or nearly touch, then, while more than `maxBoxes` are left, the
  // two whose joining adds the fewest pixels, so a frame is drawn in a few passes rather
  // than many small ones.
  static std::vector<PixelBox> merged(std::vector<PixelBox> boxes, size_t maxBoxes);
};

// Smallest box holding both; an empty box adds nothing.
PixelBox unite(PixelBox a, PixelBox b);
// The common part, empty (w or h 0) when they do not meet.
PixelBox intersect(PixelBox a, PixelBox b);
inline bool isEmpty(PixelBox b) { return b.w <= 0 || b.h <= 0; }
inline long areaOf(PixelBox b) { return isEmpty(b) ? 0 : long(b.w) * long(b.h); }

}  // namespace platform
