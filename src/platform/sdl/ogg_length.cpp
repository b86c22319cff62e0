/*
 * Takes the sample rate from the stream's first page, then scans backwards for the last page of
 * the same serial with a usable granule position, and divides that position by the rate. The path
 * version loads the whole file into memory first.
 */
#include "platform/sdl/ogg_length.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {

constexpr size_t kPageHeader = 27;

uint64_t readLe(std::span<const uint8_t> b, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
  return v;
}

bool isPage(std::span<const uint8_t> b, size_t at) {
  return at + kPageHeader <= b.size() && std::memcmp(b.data() + at, "OggS", 4) == 0 && b[at + 4] == 0;
}

}  // namespace

std::optional<double> oggVorbisLength(std::span<const uint8_t> b) {
  if (!isPage(b, 0)) return std::nullopt;
  const uint32_t serial = uint32_t(readLe(b, 14, 4));
  // Byte 26 counts the segment table's entries, one byte each, so the first packet starts right
  // after them.
  const size_t packet = kPageHeader + b[26];
  // Identification header: type 1, "vorbis", version (4), channels (1), rate (4).
  if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0)
    return std::nullopt;
  const uint32_t rate = uint32_t(readLe(b, packet + 12, 4));
  if (rate == 0) return std::nullopt;
  // The isPage check at 0 proved at least kPageHeader bytes, so this cannot underflow; the first
  // position tried is size - 27, the last where a header fits.
  for (size_t at = b.size() - kPageHeader + 1; at-- > 0;) {
    if (!isPage(b, at) || uint32_t(readLe(b, at + 14, 4)) != serial) continue;
    const int64_t granule = int64_t(readLe(b, at + 6, 8));
    // -1 marks a page on which no packet ends; keep looking further back.
    if (granule < 0) continue;
    if (granule == 0) return std::nullopt;
    return double(granule) / double(rate);
  }
  return std::nullopt;
}

std::optional<double> readOggVorbisLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  return oggVorbisLength(bytes);
}

}  // namespace platform
