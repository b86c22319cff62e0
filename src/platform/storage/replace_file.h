#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// Writes `bytes` to a temporary file beside `target`, then renames it over `target`, so a crash
// never leaves a half-written file. Makes the folder if needed. False (and no temporary file
// left behind) when any step fails.
[[nodiscard]] bool replaceFile(const std::filesystem::path& target, std::string_view bytes);

}  // namespace platform
