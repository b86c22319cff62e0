#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Builders for small Ogg Vorbis streams: only the parts a length reader looks at.

// Fields wider than eight bytes (the three bitrates) are zero past the value's own bytes;
// shifting a uint64_t by 64 or more would be undefined.
inline void putLe(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(i < 8 ? char(v >> (8 * i)) : '\0');
}

// One Ogg page holding `packet`; the CRC is left zero, as the reader ignores it.
inline std::string page(int64_t granule, uint32_t serial, uint32_t sequence, const std::string& packet) {
  std::string out = "OggS";
  out.push_back(0);  // version
  out.push_back(sequence == 0 ? 2 : 0);
  putLe(out, uint64_t(granule), 8);
  putLe(out, serial, 4);
  putLe(out, sequence, 4);
  putLe(out, 0, 4);
  std::string lacing(packet.size() / 255, char(255));
  lacing.push_back(char(packet.size() % 255));
  out.push_back(char(lacing.size()));
  return out + lacing + packet;
}

inline std::string identification(uint32_t rate) {
  std::string p = "\x01vorbis";
  putLe(p, 0, 4);  // version
  p.push_back(2);  // channels
  putLe(p, rate, 4);
  putLe(p, 0, 12);  // bitrates
  p.push_back(char(0xB8));
  p.push_back(1);
  return p;
}

}  // namespace platform
