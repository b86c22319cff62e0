#pragma once

#include <filesystem>
#include <string>

namespace platform {

// A random 32-hex-digit id made on first use and kept in dataDir/"device_id",
// so the same install reports the same id across runs. A missing folder is
// created; an empty or damaged file is replaced. If the file cannot be
// written, the fresh id is still returned (it just will not persist).
std::string deviceIdentifier(const std::filesystem::path& dataDir);

}  // namespace platform
