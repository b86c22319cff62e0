#pragma once

// Internal to the SDL layer.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/picture_raster.h"

namespace platform {

// What a cached raster was made from and how: the picture's file as it was (its path, last
// write and size) and the size and manner it was made at. A changed file gives a new key.
struct RasterKey {
  std::filesystem::path file;
  int64_t modified = 0;  // the file's last write, in the file clock's ticks
  uint64_t bytes = 0;    // the file's size
  uint32_t variant = 0;  // how it was made (stepped, exact, native), as the caller counts them
  int w = 0, h = 0;      // the size asked for

  // The key of `file` as it is on disk now; nothing when it cannot be looked at.
  static std::optional<RasterKey> of(const std::filesystem::path& file, uint32_t variant, int w, int h);
  // Every field in one line, the text the entry's name and header are made from.
  std::string text() const;
};

// Rasterised pictures kept on disk between runs, so a second launch reads pixels instead of
// rasterising SVGs again. Each entry is one file in the folder: a small header (magic,
// version, size, the key's hashes, a checksum of the pixels) and the raw RGBA rows. Entries
// are written to a temporary file and renamed into place, so readers in this process or
// another only ever see whole entries; one that is short or damaged reads as missing and is
// written again. The folder is kept under a byte bound by removing the entries used least
// recently. Every call may come from any thread.
class RasterCache {
 public:
  RasterCache(std::filesystem::path folder, uint64_t maxBytes);

  // The pixels kept for `key`, or null when there are none or they are not whole.
  SurfacePtr find(const RasterKey& key) const;
  // Keeps `surface` (RGBA) for `key`, replacing what was there; false when it cannot be written.
  bool store(const RasterKey& key, const SDL_Surface& surface) const;
  // Removes the least recently used entries (and stray temporary files) until the folder
  // holds at most the bound.
  void trim() const;

  // The entry file of `key`.
  std::filesystem::path entryPath(const RasterKey& key) const;
  const std::filesystem::path& folder() const { return folder_; }
  uint64_t maxBytes() const { return maxBytes_; }

 private:
  std::filesystem::path folder_;
  uint64_t maxBytes_;
};

}  // namespace platform
