#pragma once

#include <memory>
#include <vector>

#include "platform/media/resources.h"

namespace platform {

// An off-screen picture that a camera draws into instead of the screen. The renderer that
// draws the camera fills `picture`'s texture, so a UI image showing `picture` shows the
// camera's view stretched to its rect.
struct RenderTarget {
  int width = 0;
  int height = 0;
  int depthBits = 0;
  PictureRef picture;
};
using RenderTargetRef = std::shared_ptr<RenderTarget>;

// Makes and releases render targets. The SDL renderer's side of it is a target texture of
// the given size per live target, drawn with nearest sampling; headless runs and tests use
// RecordingRenderTargets.
class RenderTargets {
 public:
  virtual ~RenderTargets() = default;
  virtual RenderTargetRef create(int width, int height, int depthBits) = 0;
  virtual void release(const RenderTargetRef& target) = 0;
};

// Hands out targets with a generated picture of the asked size and remembers which are live.
class RecordingRenderTargets : public RenderTargets {
 public:
  RenderTargetRef create(int width, int height, int depthBits) override {
    auto picture = std::make_shared<Picture>();
    picture->name = "render_target";
    picture->width = width;
    picture->height = height;
    auto target = std::make_shared<RenderTarget>(RenderTarget{width, height, depthBits, picture});
    live.push_back(target);
    ++created;
    return target;
  }
  void release(const RenderTargetRef& target) override {
    std::erase(live, target);
    ++released;
  }

  std::vector<RenderTargetRef> live;
  int created = 0;
  int released = 0;
};

}  // namespace platform
