/*
 * Picks one action from the command line and returns its exit code. The word sim counts only as
 * the first argument and is handled before option parsing, which would reject it as unknown.
 * Otherwise a parse error returns 2, and help wins over version, which wins over playing.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "app/sim/sim_command.h"
#include "platform/version.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "sim")
    return sim::runSimCommand({args.begin() + 1, args.end()}, std::cout, std::cerr, sim::defaultAssetsDir());
  const auto parsed = app::parseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "slots: " << parsed.error << '\n' << app::usage();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << app::usage();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << "slots " << platform::version() << '\n' << app::rendererLine(parsed.options) << '\n';
    return 0;
  }
  return app::runGame(parsed.options, std::cin, std::cout, std::cerr);
}
