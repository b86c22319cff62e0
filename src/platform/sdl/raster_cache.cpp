/*
 * Stores rasterised pictures as files named by a hash of their key, and reads them back after
 * checking them. store writes a header and packed rows to a temporary file, then renames it over
 * the entry. find repeats the key's hashes and the pixel checksum, and any mismatch counts as a
 * miss. A file's modification time doubles as its time of last use: find refreshes it and trim
 * deletes the oldest first. The object holds only a folder and a limit, so calls coordinate
 * through the file system.
 */
#include "platform/sdl/raster_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr uint32_t kMagic = 0x43585053;  // "SPXC" read as little-endian bytes
// Raise this when the header or pixel layout changes, so that entries written the old way read as
// missing.
constexpr uint32_t kVersion = 1;
// Larger sides than any picture the game makes mean a damaged header.
constexpr uint32_t kMaxSide = 16384;
// A temporary file this old belongs to a writer that died; younger ones may still be written.
constexpr int64_t kStaleTemporaryNs = int64_t(600) * 1'000'000'000;
constexpr const char* kEntrySuffix = ".px";
constexpr const char* kTemporaryMark = ".tmp.";

// Written to disk exactly as it lies in memory. Four 4-byte fields and three 8-byte ones make 40
// bytes with no padding, which the assertion below holds to.
struct Header {
  uint32_t magic;
  uint32_t version;
  uint32_t w, h;
  uint64_t keyHash;   // also the entry's name
  uint64_t keyCheck;  // a second, independent hash of the key
  uint64_t pixelSum;
};
static_assert(sizeof(Header) == 40);

uint64_t fnv1a(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// A checksum quick enough to run over megabytes of pixels on every read: two lanes of
// xor-multiply-rotate, each step invertible, so a change anywhere changes the result.
uint64_t checksum(const uint8_t* p, size_t n) {
  // The length seeds the second lane, so it takes part in the result too.
  uint64_t a = 0x9e3779b97f4a7c15ull, b = n;
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    uint64_t x, y;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, p + i + 8, 8);
    a = std::rotl((a ^ x) * 0xff51afd7ed558ccdull, 31);
    b = std::rotl((b ^ y) * 0xc4ceb9fe1a85ec53ull, 27);
  }
  // The bytes left after the last block of 16 go into the first lane one at a time: 20 bytes are
  // one block and four single steps.
  for (; i < n; ++i) a = std::rotl((a ^ p[i]) * 0xff51afd7ed558ccdull, 31);
  return (a ^ std::rotl(b, 17)) * 0x9e3779b97f4a7c15ull;
}

uint64_t checksum(const std::string& s) { return checksum(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

int64_t nanoseconds(const struct timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// pread may return less than asked, so it loops. The end of the file before `n` bytes counts as
// failure, which is how a short entry is caught.
bool readAll(int fd, void* to, size_t n, off_t at) {
  auto* p = static_cast<uint8_t*>(to);
  while (n > 0) {
    const ssize_t got = ::pread(fd, p, n, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= size_t(got);
    at += got;
  }
  return true;
}

// A write may take only part of the data, so it carries on from where the last one stopped.
bool writeAll(int fd, const void* from, size_t n) {
  const auto* p = static_cast<const uint8_t*>(from);
  while (n > 0) {
    const ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= size_t(put);
  }
  return true;
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Zero-padded to 16 digits so names have one length: 255 becomes 00000000000000ff.
std::string hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace

std::optional<RasterKey> RasterKey::of(const std::filesystem::path& file, uint32_t variant, int w, int h) {
  struct stat st {};
  // Only regular files get a key; a folder or a missing path gives none.
  if (file.empty() || ::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::error_code ec;
  // Made absolute so the same file gives the same key from another working directory. If that
  // fails the path is used as given.
  std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  RasterKey key;
  key.file = ec ? file : absolute;
  // Nanoseconds from the file's modification time, so a rewrite within the same second can still
  // change the key where the file system records it that finely.
  key.modified = nanoseconds(st.st_mtim);
  key.bytes = uint64_t(st.st_size);
  key.variant = variant;
  key.w = w;
  key.h = h;
  return key;
}

std::string RasterKey::text() const {
  // The separators keep neighbouring numbers apart: variant 1 with width 23 and variant 12 with
  // width 3 would otherwise both read 123. Changing this text orphans the entries already on disk.
  return file.string() + '\n' + std::to_string(modified) + '\n' + std::to_string(bytes) + '\n' +
         std::to_string(variant) + '\n' + std::to_string(w) + '\n' + std::to_string(h);
}

RasterCache::RasterCache(std::filesystem::path folder, uint64_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

std::filesystem::path RasterCache::entryPath(const RasterKey& key) const {
  // find and store build the same name themselves, so the three must change together.
  return folder_ / (hex(fnv1a(key.text())) + kEntrySuffix);
}

SurfacePtr RasterCache::find(const RasterKey& key) const {
  const std::string text = key.text();
  const std::filesystem::path path = folder_ / (hex(fnv1a(text)) + kEntrySuffix);
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) return nullptr;
  Header h{};
  struct stat st {};
  if (!readAll(f.fd, &h, sizeof h, 0) || ::fstat(f.fd, &st) != 0) return nullptr;
  // The name comes from one hash alone, so the second hash tells apart keys that share it. The
  // side limits are checked before any size is computed or memory asked for.
  if (h.magic != kMagic || h.version != kVersion || h.keyHash != fnv1a(text) || h.keyCheck != checksum(text) ||
      h.w == 0 || h.h == 0 || h.w > kMaxSide || h.h > kMaxSide)
    return nullptr;
  const size_t rowBytes = size_t(h.w) * 4;
  // At the largest sides this is 1 GiB, which a 64-bit size_t holds easily.
  const size_t pixelBytes = rowBytes * h.h;
  // The size must match exactly: a 100 x 50 entry is 40 + 20,000 = 20,040 bytes. Checking it first
  // avoids allocating a surface for a truncated file.
  if (uint64_t(st.st_size) != sizeof h + pixelBytes) return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, int(h.w), int(h.h), 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return nullptr;
  auto* pixels = static_cast<uint8_t*>(s->pixels);
  // 32-bit rows are never padded, so the pixels go straight into the surface in one read.
  if (size_t(s->pitch) != rowBytes || !readAll(f.fd, pixels, pixelBytes, sizeof h)) return nullptr;
  // Checked after reading into the surface; on a mismatch the surface is freed on return and the
  // caller sees a miss.
  if (checksum(pixels, pixelBytes) != h.pixelSum) return nullptr;
  // Marks the entry as just used, so trimming removes the ones no scene asks for first.
  ::futimens(f.fd, nullptr);
  return s;
}

bool RasterCache::store(const RasterKey& key, const SDL_Surface& surface) const {
  // The header does not record a pixel format, so only the one find assumes is accepted. The side
  // limits match find's, or an entry could be written that is never read back.
  if (surface.format->format != SDL_PIXELFORMAT_RGBA32 || surface.w <= 0 || surface.h <= 0 ||
      uint32_t(surface.w) > kMaxSide || uint32_t(surface.h) > kMaxSide)
    return false;
  const std::string text = key.text();
  const size_t rowBytes = size_t(surface.w) * 4;
  const size_t pixelBytes = rowBytes * size_t(surface.h);
  const auto* rows = static_cast<const uint8_t*>(surface.pixels);
  std::vector<uint8_t> packed;
  // Padded rows are packed first, since find expects rows to follow one another without gaps.
  if (size_t(surface.pitch) != rowBytes) {
    packed.resize(pixelBytes);
    for (int y = 0; y < surface.h; ++y)
      std::memcpy(packed.data() + size_t(y) * rowBytes, rows + ptrdiff_t(y) * surface.pitch, rowBytes);
    rows = packed.data();
  }
  const Header h{kMagic, kVersion, uint32_t(surface.w), uint32_t(surface.h), fnv1a(text), checksum(text),
                 checksum(rows, pixelBytes)};
  std::error_code ec;
  // An error here is not checked, because opening the temporary file then fails and reports it.
  std::filesystem::create_directories(folder_, ec);
  // A name no other writer, in this process or another, uses at the same time.
  static std::atomic<uint64_t> counter{0};
  const std::string name = hex(h.keyHash) + kEntrySuffix;
  const std::filesystem::path final = folder_ / name;
  // Kept in the same folder as the entry, since rename cannot cross file systems. trim knows these
  // files by the mark in the name.
  const std::filesystem::path temporary =
      folder_ / (name + kTemporaryMark + std::to_string(::getpid()) + '.' + std::to_string(counter++));
  bool written;
  {
    Fd f{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (f.fd < 0) return false;
    written = writeAll(f.fd, &h, sizeof h) && writeAll(f.fd, rows, pixelBytes);
    // close runs first so that it happens even after a failed write, and its own result counts
    // because some write errors only show up there.
    written = ::close(f.fd) == 0 && written;
    // Keeps the destructor from closing the number again, which another thread may have been given
    // by then.
    f.fd = -1;
  }
  // The rename replaces an older entry in one step; a reader that already has the old file open
  // goes on reading it.
  if (written && ::rename(temporary.c_str(), final.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

void RasterCache::trim() const {
  struct Entry {
    std::filesystem::path path;
    int64_t used;
    uint64_t bytes;
  };
  std::vector<Entry> entries;
  uint64_t total = 0;
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::error_code ec;
  // A folder that cannot be opened ends the loop at once, leaving a total of 0 and nothing to
  // remove.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st {};
    const std::filesystem::path& path = it->path();
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const std::string name = path.filename().string();
    if (name.find(kTemporaryMark) != std::string::npos) {
      // Temporary files are left out of the total, and those younger than ten minutes are left
      // alone.
      if (nanoseconds(now) - nanoseconds(st.st_mtim) > kStaleTemporaryNs) ::unlink(path.c_str());
      continue;
    }
    if (!name.ends_with(kEntrySuffix)) continue;
    entries.push_back({path, nanoseconds(st.st_mtim), uint64_t(st.st_size)});
    total += uint64_t(st.st_size);
  }
  // Within the limit, the sort is not needed.
  if (total <= maxBytes_) return;
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  for (const Entry& e : entries) {
    if (total <= maxBytes_) break;
    // An entry already removed by another process has freed its space too, so it is subtracted as
    // well. One that cannot be deleted still counts, and the loop moves on to the next oldest.
    if (::unlink(e.path.c_str()) == 0 || errno == ENOENT) total -= e.bytes;
  }
}

}  // namespace platform
