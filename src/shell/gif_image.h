#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/media/resources.h"
#include "platform/time/sequence.h"

namespace platform::ui {
class SpriteRenderer;
class UiImage;
}  // namespace platform::ui

namespace game {

// Plays a folder of pictures like an animated GIF on the UI image and/or the sprite renderer
// of its node. Switching the node on starts it from frame 0.
class GifImage : public platform::Component {
 public:
  float timeWait = 0.05f;
  // Resource folder of the frames; empty keeps lstSprite as the scene set it.
  std::string gifPath = "GIFs/";
  platform::ui::UiImage* sp = nullptr;
  platform::ui::SpriteRenderer* spr = nullptr;
  std::vector<platform::PictureRef> lstSprite;
  bool loop = true;
  int32_t from = 0;
  // Plays once, fades over the last ten frames, then switches the node off.
  bool blurHide = false;
  platform::SequenceHandle gif;

  // (Re)loads the frames and restarts playback; without frames a running playback goes on.
  void Gif();
  // Alpha of the image's colour (and the sprite's, so a sprite-only node fades too).
  void ChangeAnpha(float a);

 protected:
  void awake() override;
  void onEnable() override;

 private:
  platform::Sequence playback(std::vector<platform::PictureRef> frames);
  void show(const platform::PictureRef& frame);
};

}  // namespace game
