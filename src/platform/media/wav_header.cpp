/*
 * Works out a WAV file's playing length from its headers, without reading the samples. It walks
 * the chunks from the start, takes the format from "fmt " and stops at "data", whose size divided
 * by the byte rate gives the seconds.
 */
#include "platform/media/wav_header.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

}  // namespace

double WavFormat::seconds() const {
  // Stereo at 16 bits and 44100 Hz makes 2 * 2 * 44100 = 176400 bytes a second, so 352800 bytes
  // last 2 seconds. A default-made format has rate 0 and gives 0 rather than dividing by it.
  const double bytesPerSecond =
      static_cast<double>(channels) * (bitsPerSample / 8.0) * static_cast<double>(sampleRate);
  return bytesPerSecond > 0 ? static_cast<double>(dataBytes) / bytesPerSecond : 0;
}

std::optional<WavFormat> readWavFormat(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<uint64_t>(in.tellg());
  in.seekg(0);

  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return std::nullopt;
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;

  WavFormat format;
  bool haveFormat = false;
  uint64_t pos = riff.size();
  while (true) {
    std::array<unsigned char, 8> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    pos += header.size();
    const uint32_t size = le32(header.data() + 4);

    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      std::array<unsigned char, 16> fmt{};
      // The chunk may be longer than these 16 bytes; the seek at the end of the loop skips the
      // rest.
      if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size()))
        return std::nullopt;
      const uint16_t tag = le16(fmt.data());
      if (tag != kPcm && tag != kFloat && tag != kExtensible) return std::nullopt;
      format.channels = le16(fmt.data() + 2);
      format.sampleRate = le32(fmt.data() + 4);
      format.bitsPerSample = le16(fmt.data() + 14);
      if (format.channels == 0 || format.sampleRate == 0 || format.bitsPerSample == 0 ||
          format.bitsPerSample % 8 != 0)
        return std::nullopt;
      haveFormat = true;
    } else if (std::memcmp(header.data(), "data", 4) == 0) {
      // The sound needs its format first; a data chunk ahead of fmt is not playable.
      if (!haveFormat) return std::nullopt;
      // The header was read in full, so `pos` is at most `fileSize` and the subtraction cannot
      // wrap.
      format.dataBytes = std::min<uint64_t>(size, fileSize - pos);
      return format;
    }
    // Chunks are padded to an even size.
    pos += size + (size & 1u);
    if (pos > fileSize) return std::nullopt;
    // Seeks to an absolute position, so it does not matter how much of the chunk was read.
    in.seekg(static_cast<std::streamoff>(pos));
  }
}

}  // namespace platform
