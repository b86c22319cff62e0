/*
 * Simulates slot machines from the command line: it parses the options, loads the machine files,
 * keeps those whose scene was asked for and runs them one after another, printing a text report
 * for each or gathering them into one JSON array. Every file is loaded even when a single machine
 * is wanted, so one unreadable file ends the command with 1. Reports go to out, while errors and
 * the progress bar use err, which keeps redirected results free of them.
 */
#include "app/sim/sim_command.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "app/sim/sim_machine.h"
#include "app/sim/sim_options.h"
#include "app/sim/sim_progress.h"
#include "app/sim/sim_report.h"
#include "app/sim/sim_run.h"
#include "slot/machine_data.h"

namespace sim {

namespace {

// Every machine file under `assetsDir`/machines, read and checked, by file name.
std::vector<game::MachineData> loadMachines(const std::filesystem::path& assetsDir) {
  std::vector<std::filesystem::path> files;
  // A missing folder makes directory_iterator throw; runSimCommand catches that together with the
  // loading errors and returns 1.
  for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "machines"))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory iteration has no defined order, so sorting is what keeps the order of reports and of
  // the names in messages the same between runs.
  std::sort(files.begin(), files.end());
  std::vector<game::MachineData> machines;
  for (const auto& file : files) machines.push_back(game::loadMachineData(file, assetsDir));
  return machines;
}

std::string sceneList(const std::vector<game::MachineData>& machines) {
  std::string names;
  for (const auto& m : machines) names += (names.empty() ? "" : ", ") + m.scene;
  return names;
}

}  // namespace

std::filesystem::path defaultAssetsDir() {
  const char* v = std::getenv("SLOTS_ASSETS");
  // A variable that is set but empty counts as not set.
  return v && *v ? std::filesystem::path(v) : std::filesystem::path(SLOTS_ASSETS_DIR);
}

int runSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const std::filesystem::path& assetsDir) {
  const ParsedSimOptions parsed = parseSimOptions(args);
  if (!parsed.error.empty()) {
    err << "slots sim: " << parsed.error << '\n';
    return 2;
  }
  const SimOptions& o = parsed.options;
  if (o.help) {
    out << simUsage();
    return 0;
  }
  std::vector<game::MachineData> machines;
  try {
    machines = loadMachines(assetsDir);
  } catch (const std::exception& e) {
    err << "slots sim: " << e.what() << '\n';
    return 1;
  }
  // These point into machines, which must not be changed while they are in use.
  std::vector<const game::MachineData*> chosen;
  for (const auto& m : machines)
    if (o.machine == "all" || o.machine == m.scene) chosen.push_back(&m);
  if (chosen.empty()) {
    err << "slots sim: --machine takes all or one of " << sceneList(machines) << ", not '" << o.machine << "'\n";
    return 2;
  }
  ProgressBar bar(err, stderrIsTerminal());
  platform::Json all = platform::Json::array();
  for (const game::MachineData* m : chosen) {
    const SimRules rules = SimRules::of(*m);
    MachineReport report;
    report.scene = m->scene;
    report.title = m->title;
    for (const auto& s : m->symbols) report.symbolNames.push_back(s.name);
    report.wheel = m->bonusGame == game::BonusGame::Wheel;
    RunConfig& c = report.config;
    c.spins = o.spins;
    c.fromSpin = o.fromSpin;
    c.seed = o.seed;
    // Without a bet on the command line each machine uses its own starting bet, so the index may
    // differ between machines in one run.
    c.betIndex = o.betIndex.value_or(rules.startBet);
    c.lanes = o.lines;
    c.threads = o.threads;
    c.sessions = sessionsFor(o.spins);
    bar.start(m->scene, o.spins);
    report.figures = runMachine(rules, c, stderrIsTerminal() ? &bar : nullptr);
    bar.finish();
    if (o.json) {
      all.push_back(reportJson(report));
    } else {
      printReport(out, report);
      out << '\n';
    }
  }
  // The array is printed once, after the last machine, and is an array even for a single one; text
  // reports have already gone out one by one.
  if (o.json) out << all.dump() << '\n';
  return 0;
}

}  // namespace sim
