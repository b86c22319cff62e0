#pragma once

// Internal to the SDL layer: includes SDL.

#include <SDL2/SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/ui/draw_list.h"

namespace platform {

// The still part of the picture: the leading run of a frame's draw commands that the frame
// before drew the same (background, reel back, frame, bars), composed once into a texture of
// the output's size and then copied whole, without blending, in place of those commands. It
// is composed again when one of them changes or when more of the list has come to rest.
class StaticLayer {
 public:
  StaticLayer() = default;
  ~StaticLayer();
  StaticLayer(const StaticLayer&) = delete;
  StaticLayer& operator=(const StaticLayer&) = delete;

  // Leading runs shorter than this are drawn as they are: composing would not pay.
  static constexpr size_t kMinCommands = 4;
  // Frames in a row a run must have stayed the same before it is composed.
  static constexpr size_t kFramesStill = 3;
  // The same on an output redrawn only where it changes: there the layer saves only the
  // still commands inside the changed boxes and composing it costs a whole frame, so it must
  // hold for longer, and a short run (the backdrop under the reels) is worth holding.
  static constexpr size_t kFramesStillWhenPartial = 30;
  static constexpr size_t kMinCommandsWhenPartial = 2;
  void setPartialOutput(bool partial);

  // How many leading commands of `list` the layer stands for in an output of w x h, after
  // composing it again with `compose(first, count)` when it must: that draws commands
  // `first` to `count` into the renderer's current target, over what it holds when `first`
  // is not 0 (the layer grows), else over a cleared one. 0 when the layer is not used.
  size_t prepare(SDL_Renderer* r, const DrawList& list, int w, int h,
                 const std::function<void(size_t first, size_t count)>& compose);
  // Copies the layer over the whole output.
  void copy(SDL_Renderer* r) const;
  // Copies the layer's `area` (output pixels) to the same place.
  void copyPart(SDL_Renderer* r, const SDL_Rect& area) const;
  // How many times the layer was composed.
  int compositions() const { return compositions_; }

 private:
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<DrawCommand> held_;      // the commands the texture shows
  std::vector<DrawCommand> previous_;  // the last frame's commands
  // How long the run shared with the frame before was, in the frames before this one.
  std::vector<size_t> recentLeads_ = std::vector<size_t>(kFramesStill - 1, 0);
  int compositions_ = 0;
  size_t minCommands_ = kMinCommands;
};

}  // namespace platform
