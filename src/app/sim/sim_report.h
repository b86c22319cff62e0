#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/sim/sim_figures.h"
#include "app/sim/sim_run.h"
#include "platform/storage/json.h"

namespace sim {

// One machine's figures with what they were run on.
struct MachineReport {
  std::string scene;
  std::string title;
  std::vector<std::string> symbolNames;
  bool wheel = true;  // the bonus game is the wheel, else the chests
  RunConfig config;
  Figures figures;
};

// The figures as the player's designer reads them: shares of the stake, "1 in N" rates per
// paid spin, the balance runs.
void printReport(std::ostream& out, const MachineReport& r);
// The same figures as one JSON object.
platform::Json reportJson(const MachineReport& r);

}  // namespace sim
