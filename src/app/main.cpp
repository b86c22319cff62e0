#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "platform/version.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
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
    std::cout << "slots " << platform::version() << '\n';
    return 0;
  }
  return app::runGame(parsed.options, std::cin, std::cout, std::cerr);
}
