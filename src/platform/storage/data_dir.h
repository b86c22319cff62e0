#pragma once

#include <filesystem>

namespace platform {

// Where the game keeps its files: $XDG_DATA_HOME/slots, else $HOME/.local/share/slots.
// A relative XDG_DATA_HOME is ignored, as the XDG rules ask. With neither variable usable
// the answer is "slots" in the working folder, so the game still runs.
std::filesystem::path defaultDataDir();

}  // namespace platform
