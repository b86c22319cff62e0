/*
 * Stores the bytes in a ".tmp" sibling and renames it over the target only once the write and
 * flush have succeeded.
 */
#include "platform/storage/replace_file.h"

#include <fstream>
#include <string>

namespace platform {

bool replaceFile(const std::filesystem::path& target, std::string_view bytes) {
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::filesystem::path tmp = target;
  tmp += ".tmp";
  bool written = false;
  {
    // The block closes the stream before the rename. A folder that could not be made shows up here
    // as a failed open.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    written = out && out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
              out.flush();
  }
  if (written) std::filesystem::rename(tmp, target, ec);
  if (!written || ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace platform
