/*
 * Takes the first usable candidate for the picture cache folder and only builds its path, without
 * looking at the disk or creating anything.
 */
#include "app/picture_cache_dir.h"

#include <cstdlib>

namespace app {

namespace {

// The null test has to come first, as getenv returns null for a variable that is not set.
bool usable(const char* v) { return v && *v && std::filesystem::path(v).is_absolute(); }

}  // namespace

std::filesystem::path pictureCacheDir(const std::optional<std::string>& dataDir, const char* xdgCacheHome,
                                      const char* home) {
  if (dataDir) return std::filesystem::path(*dataDir) / "cache" / "pictures";
  if (usable(xdgCacheHome)) return std::filesystem::path(xdgCacheHome) / "slots" / "pictures";
  if (usable(home)) return std::filesystem::path(home) / ".cache" / "slots" / "pictures";
  return {};
}

std::filesystem::path pictureCacheDir(const std::optional<std::string>& dataDir) {
  return pictureCacheDir(dataDir, std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

}  // namespace app
