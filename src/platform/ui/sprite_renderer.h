#pragma once

#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"
#include "platform/math.h"

namespace platform::ui {

// A picture in the world, centred on its node's position by default (see pivot), drawn in
// sortingOrder (lower first, tree order among equals). Without a picture it draws a solid
// rectangle of its colour.
class SpriteRenderer : public Component {
 public:
  static constexpr float kPixelsPerUnit = 100;

  PictureRef picture;
  // The pictures it shows next in its place, in order (the frames of a sequence it plays),
  // for the renderer to make ahead at the size it is drawn; null when none are known.
  std::shared_ptr<const std::vector<PictureRef>> upcoming;
  // The picture's size in pixels; setPicture fills it in.
  Vec2 pictureSize{0, 0};
  Color color{1, 1, 1, 1};
  int sortingOrder = 0;
  bool flipX = false, flipY = false;
  // Size in world units; zero on an axis means pictureSize / kPixelsPerUnit.
  Vec2 size{0, 0};
  // The point of the sprite at the node's position, as a fraction (y up).
  Vec2 pivot{0.5f, 0.5f};

  // A template so that this header needs only the forward declaration of Picture; call it
  // where the full type is known.
  template <class P>
  void setPicture(std::shared_ptr<const P> p) {
    if (p) pictureSize = {static_cast<float>(p->width), static_cast<float>(p->height)};
    picture = std::move(p);
  }

  Vec2 worldSize() const {
    return {size.x != 0 ? size.x : pictureSize.x / kPixelsPerUnit,
            size.y != 0 ? size.y : pictureSize.y / kPixelsPerUnit};
  }
};

}  // namespace platform::ui
