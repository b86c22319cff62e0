/*
 * Checks uploaded pictures and writes them anew. The size reader walks the JPEG's segments from
 * marker to marker until a frame header gives the sides. The cleaner calls it first, so the bounds
 * are tested before the decoder runs, then decodes and encodes again; a failure at any step gives
 * nullopt.
 */
#include "server/avatar_image.h"

#include "platform/media/image.h"

namespace server {
namespace {

constexpr int kQuality = 85;

bool isFrameHeader(uint8_t marker) {
  // SOF0 … SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<FrameSize> jpegFrameSize(std::span<const uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t i = 2;
  while (i < b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    while (i < b.size() && b[i] == 0xFF) ++i;  // fill bytes
    if (i >= b.size()) return std::nullopt;
    const uint8_t marker = b[i++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // pixels before any frame
    if (i + 2 > b.size()) return std::nullopt;
    // Big-endian, and it counts its own two bytes: 00 10 means 16, so adding it to i lands on the
    // next marker.
    const size_t length = (size_t{b[i]} << 8) | b[i + 1];
    if (length < 2 || i + length > b.size()) return std::nullopt;
    if (isFrameHeader(marker)) {
      // Two length bytes, precision, height, width and component count make 8, which keeps the
      // reads below inside the segment.
      if (length < 8) return std::nullopt;
      FrameSize size;
      size.height = (b[i + 3] << 8) | b[i + 4];
      size.width = (b[i + 5] << 8) | b[i + 6];
      return size;
    }
    i += length;
  }
  return std::nullopt;
}

std::optional<std::string> cleanAvatarJpeg(std::span<const uint8_t> bytes) {
  const auto declared = jpegFrameSize(bytes);
  if (!declared) return std::nullopt;
  const auto inBounds = [](int side) { return side >= kMinAvatarSide && side <= kMaxAvatarSide; };
  if (!inBounds(declared->width) || !inBounds(declared->height)) return std::nullopt;
  const auto image = platform::decodeImage(bytes);
  // The bounds were tested on the declared size, so a picture that decodes to another size is
  // refused.
  if (!image || image->width != declared->width || image->height != declared->height)
    return std::nullopt;
  const auto jpeg = platform::encodeJpeg(*image, kQuality);
  if (jpeg.empty()) return std::nullopt;
  return std::string(jpeg.begin(), jpeg.end());
}

}  // namespace server
