#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Where the game keeps its rasterised pictures between runs. A game given its own data folder
// keeps them in that folder's cache/ (so a test or a second player never shares or touches
// the user's cache); otherwise $XDG_CACHE_HOME/slots/pictures, else
// $HOME/.cache/slots/pictures. Relative variables are ignored, as the XDG rules ask; with
// nothing usable the answer is empty and the game keeps no cache.
std::filesystem::path pictureCacheDir(const std::optional<std::string>& dataDir, const char* xdgCacheHome,
                                      const char* home);
// The same, with the variables of this process.
std::filesystem::path pictureCacheDir(const std::optional<std::string>& dataDir);

}  // namespace app
