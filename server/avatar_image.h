#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace server {

struct FrameSize {
  int width = 0, height = 0;
};

// The picture size a JPEG declares in its frame header, read without decoding anything:
// nullopt for bytes that are not a JPEG or end before the header.
std::optional<FrameSize> jpegFrameSize(std::span<const uint8_t> bytes);

// The sides an avatar picture may have, in pixels.
inline constexpr int kMinAvatarSide = 16;
inline constexpr int kMaxAvatarSide = 1024;

// An uploaded picture made safe to keep and serve: only a JPEG whose sides are within the
// bounds is decoded (so a header claiming a huge picture costs nothing), and it is encoded
// again, which leaves out everything but the pixels (camera data, comments, trailing bytes).
std::optional<std::string> cleanAvatarJpeg(std::span<const uint8_t> bytes);

}  // namespace server
