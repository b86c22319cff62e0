#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

// `slots sim ...`: plays the machines' rules without frames, drawing or sound and prints
// their figures. `args` are the words after "sim"; machines are read from
// `assetsDir`/machines. Returns the exit code: 0, 1 when a machine file cannot be read, 2 for
// a bad command line (one line on `err`).
int runSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const std::filesystem::path& assetsDir);

// The shipped assets: $SLOTS_ASSETS when set, else the source tree's folder.
std::filesystem::path defaultAssetsDir();

}  // namespace sim
