/*
 * Percent-encodes text byte by byte; formEncode passes each name and value through urlEncode, so
 * the only bare '&' and '=' in its result are its own separators.
 */
#include "platform/net/http_transport.h"

namespace platform {

std::string urlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Unsigned, since a negative char would shift to a negative kHex index; byte 0xE9 becomes %E9.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string formEncode(const HttpFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Even an empty pair adds '=', so out is empty only before the first pair.
    if (!out.empty()) out += '&';
    out += urlEncode(name);
    out += '=';
    out += urlEncode(value);
  }
  return out;
}

}  // namespace platform
