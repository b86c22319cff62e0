#pragma once

#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"
#include "platform/math.h"

namespace platform::ui {

// A picture, or a plain colour rectangle when `picture` is null, filling its node's rect.
class UiImage : public Component {
 public:
  UiImage() = default;
  explicit UiImage(Color c) : color(c) {}

  PictureRef picture;
  // The pictures it shows next in its place, in order (the frames of a sequence it plays),
  // for the renderer to make ahead at the size it is drawn; null when none are known.
  std::shared_ptr<const std::vector<PictureRef>> upcoming;
  // The picture's size in pixels, for preserveAspect; setPicture fills it in.
  Vec2 pictureSize{0, 0};
  Color color{1, 1, 1, 1};
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Fits the picture inside the rect, centred, keeping its width to height ratio.
  bool preserveAspect = false;
  // Nine-slice borders in picture pixels (panels keep their corners at any size), drawn at
  // `sliceScale` canvas pixels per picture pixel.
  SliceBorder slice;
  float sliceScale = 1;
  // Whether the image takes pointer hits (and so blocks what is under it).
  bool raycastTarget = true;

  // Set by a Button or Toggle for its current look: a colour multiplied into `color` and a
  // picture shown instead of `picture` when not null.
  Color tint{1, 1, 1, 1};
  PictureRef statePicture;

  // Sets the picture and its size. A template so that this header needs only the forward
  // declaration of Picture; call it where the full type is known.
  template <class P>
  void setPicture(std::shared_ptr<const P> p) {
    if (p) pictureSize = {static_cast<float>(p->width), static_cast<float>(p->height)};
    picture = std::move(p);
  }

  const PictureRef& shownPicture() const { return statePicture ? statePicture : picture; }
  Color shownColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  }
};

}  // namespace platform::ui
