#include "server/player_name.h"

#include <cstdint>

namespace server {
namespace {

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when it is broken (overlong,
// a surrogate, beyond U+10FFFF, cut short), in which case one byte is skipped.
size_t decode(std::string_view s, size_t i, char32_t& out) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = b(i);
  size_t length = 0;
  char32_t cp = 0, min = 0;
  if (lead < 0x80) {
    out = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return length;
}

bool hidden(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||  // C0, DEL, C1
         c == 0x061C || c == 0x200E || c == 0x200F ||  // bidirectional marks
         (c >= 0x202A && c <= 0x202E) ||               // embeddings and overrides
         (c >= 0x2066 && c <= 0x2069) ||               // isolates
         c == 0x2028 || c == 0x2029;                   // line and paragraph separators
}

}  // namespace

std::string cleanPlayerName(std::string_view raw) {
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < raw.size() && characters < kMaxNameLength;) {
    char32_t c = 0;
    const size_t length = decode(raw, i, c);
    if (length == 0) {
      ++i;
      continue;
    }
    if (!hidden(c)) {
      out.append(raw.substr(i, length));
      ++characters;
    }
    i += length;
  }
  return out;
}

}  // namespace server
