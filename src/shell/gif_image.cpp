#include "shell/gif_image.h"

#include <algorithm>
#include <any>

#include "platform/scene/node.h"
#include "platform/services.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/ui_image.h"

namespace game {

// Other components restart the frames by name, as they do any component's operation.
void GifImage::awake() {
  receive("Gif", [this](const std::any&) { Gif(); });
}

void GifImage::onEnable() {
  if (blurHide) ChangeAnpha(1);
  Gif();
}

void GifImage::Gif() {
  sp = node().get<platform::ui::UiImage>();
  spr = node().get<platform::ui::SpriteRenderer>();
  if (!gifPath.empty()) {
    lstSprite.clear();
    for (auto& picture : services().resources.loadAll(gifPath))
      if (picture) lstSprite.push_back(std::move(picture));
  }
  if (lstSprite.empty()) return;
  // The renderer makes the frames ahead, at the size they show, while the first ones play.
  auto upcoming = std::make_shared<const std::vector<platform::PictureRef>>(lstSprite);
  if (sp) sp->upcoming = upcoming;
  if (spr) spr->upcoming = upcoming;
  gif.stop();
  // The playback keeps its own copy, so a reload while it runs cannot pull frames away.
  gif = startSequence(playback(lstSprite));
}

void GifImage::ChangeAnpha(float a) {
  if (sp) sp->color.a = a;
  if (spr) spr->color.a = a;
}

void GifImage::show(const platform::PictureRef& frame) {
  if (sp) sp->setPicture(frame);
  if (spr) spr->setPicture(frame);
}

platform::Sequence GifImage::playback(std::vector<platform::PictureRef> frames) {
  const int count = static_cast<int>(frames.size());
  int i = 0;
  bool shownThisPass = false;
  while (true) {
    if (i < count && frames[static_cast<size_t>(i)]) {
      show(frames[static_cast<size_t>(i)]);
      shownThisPass = true;
      co_await platform::wait(timeWait);
    }
    ++i;
    if (blurHide) {
      if (i >= count - 10) {
        if (i >= count) {
          node().setActive(false);
          co_return;
        }
        ChangeAnpha(static_cast<float>(count - i) / 10.0f);
      }
      continue;
    }
    if (i >= count) {
      // A pass that showed nothing would loop without ever waiting.
      if (!loop || !shownThisPass) co_return;
      shownThisPass = false;
      i = std::clamp(from, 0, count - 1);
    }
  }
}

}  // namespace game
