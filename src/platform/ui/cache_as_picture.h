#pragma once

#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"

namespace platform::ui {

// Marks a subtree that is drawn as one picture: composed in its own unturned frame, then
// shown turned, moved and faded as a whole, and composed again only when something in it
// changes. Meant for a subtree that turns or moves while what it shows stays the same (a
// prize wheel); everything in it is drawn inside its node's rect.
class CacheAsPicture : public Component {
 public:
  // Kept by the draw-list walk between frames: the subtree's commands of the last frame and
  // the picture made of them.
  DrawList commands;
  PictureRef picture;
};

}  // namespace platform::ui
