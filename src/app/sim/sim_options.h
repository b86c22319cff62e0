#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// The command line of `slots sim`: which machines, how many paid spins from which spin count,
// the seed, the stake and how many threads share the work.
struct SimOptions {
  std::string machine = "all";       // a machine's scene name, or "all"
  uint64_t spins = 1000000;          // paid spins per machine
  int32_t fromSpin = 0;              // the spin count the first spin is drawn at; -1 is the sentinel table
  uint64_t seed = 1;
  std::optional<int32_t> betIndex;   // a step of the bet ladder; the machine's starting bet when unset
  int32_t lines = 9;
  int32_t threads = 1;
  bool json = false;
  bool help = false;
};

struct ParsedSimOptions {
  SimOptions options;
  std::string error;  // one line; empty when the command line was understood
};

// `args` are the words after "sim".
ParsedSimOptions parseSimOptions(const std::vector<std::string>& args);
const char* simUsage();

}  // namespace sim
