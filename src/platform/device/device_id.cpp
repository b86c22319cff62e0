/*
 * Keeps one random identifier per data directory: the stored text is used if it is well formed,
 * otherwise a new one is drawn, written and returned.
 */
#include "platform/device/device_id.h"

#include "platform/storage/replace_file.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace platform {

namespace {

constexpr std::size_t kIdLength = 32;
constexpr const char* kFileName = "device_id";

bool isValidId(const std::string& id) {
  // Exactly 32 lower-case hex digits pass; upper case, a short text or the empty text of an
  // unreadable file does not.
  return id.size() == kIdLength && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string readId(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Tolerate a trailing newline from someone editing the file by hand.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

std::string makeId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string id;
  id.reserve(kIdLength);
  while (id.size() < kIdLength) {
    auto bits = static_cast<uint32_t>(device());
    // One draw yields eight digits, lowest four bits first, so four draws fill the 32; bits ending
    // in 0x2F give "f", then "2".
    for (int i = 0; i < 8 && id.size() < kIdLength; ++i, bits >>= 4) id += kHex[bits & 0xF];
  }
  return id;
}

void writeId(const std::filesystem::path& dataDir, const std::string& id) {
  // A failed write only means a fresh id next time; the game plays on.
  (void)replaceFile(dataDir / kFileName, id + "\n");
}

}  // namespace

std::string deviceIdentifier(const std::filesystem::path& dataDir) {
  // Checked before use, so a damaged file is replaced by a new id instead of being passed on.
  if (std::string id = readId(dataDir / kFileName); isValidId(id)) return id;
  std::string id = makeId();
  writeId(dataDir, id);
  return id;
}

}  // namespace platform
