/*
 * Makes ids from the kernel's random bytes, written as hex, and checks whether a text has that
 * form.
 */
#include "server/random_id.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace server {

constexpr size_t kIdBytes = 12;

std::string randomId() {
  std::array<uint8_t, kIdBytes> bytes{};
  size_t got = 0;
  while (got < bytes.size()) {
    // A signal can interrupt the call or cut it short, so the loop carries on after the bytes it
    // already has.
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random source");
    }
    got += static_cast<size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(kIdBytes * 2);
  for (uint8_t b : bytes) {
    // High half first: 0x3f gives "3f".
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

bool isRandomId(std::string_view text) {
  if (text.size() != kIdBytes * 2) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace server
