#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/media/image.h"
#include "platform/ui/draw_list.h"
#include "render_support.h"

namespace platform {

// Pictures for renderer tests: files written by the test and drawn by a command.

inline std::string pngBytes(const Image& image) {
  const auto bytes = encodePng(image);
  return {bytes.begin(), bytes.end()};
}

// Quarters: red top-left, blue top-right, green bottom-left, white bottom-right.
inline Image quarters(int w, int h) {
  Image image = makeImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool right = x >= w / 2, bottom = y >= h / 2;
      image.setPixel(x, y, bottom ? (right ? kWhite : kGreen) : (right ? kBlue : kRed));
    }
  return image;
}

// The picture of `file`, w x h in its own pixels.
inline PictureRef pictureAt(const std::filesystem::path& file, int w, int h) {
  auto p = std::make_shared<Picture>();
  p->name = file.stem().string();
  p->source = file;
  p->width = w;
  p->height = h;
  return p;
}

inline DrawCommand picture(PictureRef p, Rect r) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Picture;
  d.picture = std::move(p);
  d.rect = r;
  return d;
}

}  // namespace platform
