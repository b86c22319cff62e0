/*
 * Picks the data folder from environment variables alone, without creating it or checking that it
 * exists.
 */
#include "platform/storage/data_dir.h"

#include <cstdlib>

namespace platform {

std::filesystem::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "slots";
  const char* home = std::getenv("HOME");
  // Unlike XDG_DATA_HOME, a relative HOME is accepted; an empty one counts as unset.
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "slots";
  return "slots";
}

}  // namespace platform
