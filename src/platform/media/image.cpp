/*
 * Converts between PNG or JPEG bytes and RGBA pixels through stb, and resizes pictures. Input is
 * matched against the file signatures before stb parses it, and decoding expands every picture to
 * four channels, which the rest of the code relies on. Encoding and scaling first check that the
 * buffer matches the stated size. Failures come back as nullopt or an empty result, not as
 * exceptions of their own.
 */
#include "platform/media/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// The length test comes first, so input shorter than the signature is never read past its end.
bool startsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Write callback for stb, which may deliver one file in several pieces; each is appended to the
// vector passed as context.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* begin = static_cast<const uint8_t*>(data);
  out->insert(out->end(), begin, begin + size);
}

// stb's writers get only a pointer and the dimensions, so a buffer shorter than width * height * 4
// would be read past its end.
bool hasConsistentSize(const Image& image) {
  return !image.empty() &&
         image.rgba.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

}  // namespace

Pixel Image::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  // The fields are public, so rgba can be shorter than width and height promise; this check covers
  // that case.
  if (i + 3 >= rgba.size()) return {0, 0, 0, 0};
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::setPixel(int x, int y, Pixel c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  if (i + 3 >= rgba.size()) return;
  rgba[i] = c.r;
  rgba[i + 1] = c.g;
  rgba[i + 2] = c.b;
  rgba[i + 3] = c.a;
}

Image makeImage(int width, int height, Pixel fill) {
  Image image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = fill.r;
    image.rgba[i + 1] = fill.g;
    image.rgba[i + 2] = fill.b;
    image.rgba[i + 3] = fill.a;
  }
  return image;
}

bool looksLikeImage(std::span<const uint8_t> bytes) {
  // stb also guesses formats such as TGA from weak hints; checking the magic
  // keeps arbitrary downloads (HTML error pages, JSON) from "decoding".
  return startsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) ||
         startsWith(bytes, {0xFF, 0xD8, 0xFF});
}

std::optional<ImageSize> readImageHeaderSize(std::span<const uint8_t> bytes) {
  // stb takes the length as an int, so larger input is refused before the cast could change its
  // value.
  if (!looksLikeImage(bytes) || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
    return std::nullopt;
  return ImageSize{w, h};
}

std::optional<Image> decodeImage(std::span<const uint8_t> bytes, int maxSide) {
  if (!looksLikeImage(bytes) || bytes.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  if (maxSide > 0) {
    // A small file may claim a huge picture; its header decides before any pixel is made.
    auto size = readImageHeaderSize(bytes);
    if (!size || size->width > maxSide || size->height > maxSide) return std::nullopt;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb return RGBA whatever the file holds; channels receives the file's own
  // count and is not used. The buffer belongs to stb, so it is copied and then freed.
  stbi_uc* pixels =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

std::vector<uint8_t> encodeJpeg(const Image& image, int quality) {
  std::vector<uint8_t> out;
  if (!hasConsistentSize(image)) return out;
  const int q = std::clamp(quality, 1, 100);
  // JPEG has no alpha, so stb ignores the fourth byte. On failure, any part already appended is
  // dropped.
  if (!stbi_write_jpg_to_func(appendBytes, &out, image.width, image.height, 4, image.rgba.data(), q))
    out.clear();
  return out;
}

std::vector<uint8_t> encodePng(const Image& image) {
  std::vector<uint8_t> out;
  if (!hasConsistentSize(image)) return out;
  if (!stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4))
    out.clear();
  return out;
}

Image scaleBilinear(const Image& image, int width, int height) {
  if (!hasConsistentSize(image) || width <= 0 || height <= 0) return {};
  Image out = makeImage(width, height, {0, 0, 0, 0});
  const double xRatio = static_cast<double>(image.width) / width;
  const double yRatio = static_cast<double>(image.height) / height;

  for (int y = 0; y < height; ++y) {
    // Maps the centre of an output row to a source row. Shrinking 4 rows to 2 gives 0.5 and 2.5,
    // so rows 0 and 1 blend evenly, then 2 and 3. Enlarging 2 to 4 starts at -0.25, which the
    // clamp turns into 0.
    const double sy = std::clamp((y + 0.5) * yRatio - 0.5, 0.0, image.height - 1.0);
    const int y0 = static_cast<int>(sy);
    const int y1 = std::min(y0 + 1, image.height - 1);
    const double fy = sy - y0;
    for (int x = 0; x < width; ++x) {
      const double sx = std::clamp((x + 0.5) * xRatio - 0.5, 0.0, image.width - 1.0);
      const int x0 = static_cast<int>(sx);
      const int x1 = std::min(x0 + 1, image.width - 1);
      const double fx = sx - x0;

      const Pixel corners[4] = {image.pixelAt(x0, y0), image.pixelAt(x1, y0), image.pixelAt(x0, y1),
                                image.pixelAt(x1, y1)};
      const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};

      // Colours are weighted by alpha so transparent neighbours (often black)
      // do not darken the edges of sprites.
      // Where everything is transparent, a plain average keeps the colour.
      double alpha = 0;
      for (int i = 0; i < 4; ++i) alpha += weights[i] * corners[i].a;
      double sum[3] = {0, 0, 0};
      double total = 0;
      for (int i = 0; i < 4; ++i) {
        // Halfway between opaque red and transparent black, alpha is 127.5 and only red has
        // weight, so the result is full red 255 with alpha 128. The total cannot be zero: it
        // equals alpha when that is positive, otherwise the plain weights, which sum to 1.
        const double w = alpha > 0 ? weights[i] * corners[i].a : weights[i];
        total += w;
        sum[0] += w * corners[i].r;
        sum[1] += w * corners[i].g;
        sum[2] += w * corners[i].b;
      }
      auto channel = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
      out.setPixel(x, y, {channel(sum[0] / total), channel(sum[1] / total), channel(sum[2] / total),
                          channel(alpha)});
    }
  }
  return out;
}

}  // namespace platform
