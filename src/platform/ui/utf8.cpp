/*
 * Steps through UTF-8 by skipping continuation bytes, those whose top two bits are 10. Nothing is
 * validated or decoded, and offsets past the end are clamped to the size.
 */
#include "platform/ui/utf8.h"

namespace platform::ui::utf8 {

namespace {
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

size_t length(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if (!continuation(c)) ++n;
  return n;
}

size_t previous(std::string_view s, size_t at) {
  if (at > s.size()) at = s.size();
  if (at == 0) return 0;
  --at;
  while (at > 0 && continuation(s[at])) --at;
  return at;
}

size_t next(std::string_view s, size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && continuation(s[at])) ++at;
  return at;
}

// For "a" plus a two-byte character, a limit of 1 gives 1 byte and a limit of 2 or more gives 3.
size_t prefixBytes(std::string_view s, size_t codePoints) {
  size_t at = 0;
  for (size_t i = 0; i < codePoints && at < s.size(); ++i) at = next(s, at);
  return at;
}

}  // namespace platform::ui::utf8
