#pragma once

#include <string>

#include "platform/media/image.h"

namespace server::testing {

// A picture with something in it, so that encoding it again changes its bytes.
inline platform::Image gradient(int width, int height) {
  platform::Image image = platform::makeImage(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, {static_cast<uint8_t>(x * 255 / width), static_cast<uint8_t>(y * 255 / height), 90, 255});
  return image;
}

inline std::string jpegBytes(int width, int height, int quality = 75) {
  const auto bytes = platform::encodeJpeg(gradient(width, height), quality);
  return {bytes.begin(), bytes.end()};
}

inline std::string pngBytes(int width, int height) {
  const auto bytes = platform::encodePng(gradient(width, height));
  return {bytes.begin(), bytes.end()};
}

// The JPEG with its frame header claiming other sides: what a decompression bomb looks like.
inline std::string withDeclaredSize(std::string jpeg, int width, int height) {
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    const auto marker = static_cast<uint8_t>(jpeg[i + 1]);
    if (static_cast<uint8_t>(jpeg[i]) == 0xFF && marker >= 0xC0 && marker <= 0xC2) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 255);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 255);
      return jpeg;
    }
  }
  return jpeg;
}

// The JPEG with a camera block (APP1 "Exif") carrying `secret` right after its start.
inline std::string withCameraData(const std::string& jpeg, const std::string& secret) {
  std::string segment = std::string("Exif\0\0", 6) + secret;
  const size_t length = segment.size() + 2;
  std::string app1 = {static_cast<char>(0xFF), static_cast<char>(0xE1), static_cast<char>(length >> 8),
                      static_cast<char>(length & 255)};
  return jpeg.substr(0, 2) + app1 + segment + jpeg.substr(2);
}

}  // namespace server::testing
