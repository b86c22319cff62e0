#include "platform/sdl/static_layer.h"

#include <algorithm>

#include "platform/sdl/picture_textures.h"
#include "platform/sdl/shared_lead.h"

namespace platform {

StaticLayer::~StaticLayer() {
  if (texture_) SDL_DestroyTexture(texture_);
}

size_t StaticLayer::prepare(SDL_Renderer* r, const DrawList& list, int w, int h,
                            const std::function<void(size_t first, size_t count)>& compose) {
  const auto& commands = list.commands;
  const bool sized = texture_ && width_ == w && height_ == h;
  const bool holds = sized && !held_.empty() && held_.size() <= commands.size() &&
                     std::equal(held_.begin(), held_.end(), commands.begin());
  // Still for a few frames in a row, not just since the last one: a run that changes every
  // other frame would be composed at every change, costing more than it saves.
  const size_t lead = sharedLead(commands, previous_);
  previous_.assign(commands.begin(), commands.end());
  size_t still = lead;
  for (size_t earlier : recentLeads_) still = std::min(still, earlier);
  if (!recentLeads_.empty()) {
    std::copy_backward(recentLeads_.begin(), recentLeads_.end() - 1, recentLeads_.end());
    recentLeads_.front() = lead;
  }

  if (holds && still <= held_.size()) return held_.size();
  if (still < minCommands_) {
    held_.clear();
    return 0;
  }
  // More of the list has come to rest after what the layer holds: only the commands added
  // are drawn, over it, since composing it all again costs a whole frame.
  const size_t first = holds ? held_.size() : 0;
  if (!sized) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(r, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    width_ = w;
    height_ = h;
    if (!texture_) return 0;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  SDL_Texture* output = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, texture_) != 0) {
    held_.clear();
    return 0;
  }
  compose(first, still);
  SDL_SetRenderTarget(r, output);
  held_.assign(commands.begin(), commands.begin() + std::ptrdiff_t(still));
  ++compositions_;
  return still;
}

void StaticLayer::setPartialOutput(bool partial) {
  recentLeads_.assign((partial ? kFramesStillWhenPartial : kFramesStill) - 1, 0);
  minCommands_ = partial ? kMinCommandsWhenPartial : kMinCommands;
}

void StaticLayer::copy(SDL_Renderer* r) const {
  if (texture_) SDL_RenderCopy(r, texture_, nullptr, nullptr);
}

void StaticLayer::copyPart(SDL_Renderer* r, const SDL_Rect& area) const {
  if (texture_) SDL_RenderCopy(r, texture_, &area, &area);
}

}  // namespace platform
