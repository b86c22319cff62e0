#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Pixel&) const = default;
};

// Pixels are stored row by row, four bytes (RGBA) each, with no padding.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
  // Out-of-range coordinates read as transparent black and writes are ignored,
  // so callers sampling edges need no bounds checks of their own.
  Pixel pixelAt(int x, int y) const;
  void setPixel(int x, int y, Pixel c);
};

Image makeImage(int width, int height, Pixel fill = {});

struct ImageSize {
  int width = 0, height = 0;
};
// The size a PNG or JPEG header claims, read without decoding; nullopt for anything else.
std::optional<ImageSize> readImageHeaderSize(std::span<const uint8_t> bytes);

// Accepts PNG and JPEG only; any other input (or a broken file) gives nullopt. With `maxSide`
// above 0, a picture whose header claims a longer side is refused before it is decoded.
std::optional<Image> decodeImage(std::span<const uint8_t> bytes, int maxSide = 0);
bool looksLikeImage(std::span<const uint8_t> bytes);

// Both return an empty vector for an empty image.
std::vector<uint8_t> encodeJpeg(const Image& image, int quality);
std::vector<uint8_t> encodePng(const Image& image);

// Samples at pixel centres; returns an empty image when either side is empty.
Image scaleBilinear(const Image& image, int width, int height);

}  // namespace platform
