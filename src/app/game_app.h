#pragma once

#include <iosfwd>

#include "app/options.h"

namespace app {

// Runs the game as the options ask: in a window with the real frame loop, or headless on the
// virtual clock running a script. Returns the process exit code.
int runGame(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace app
