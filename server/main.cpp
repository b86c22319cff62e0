// slots-server: the game server on its own, for many players. It serves until SIGINT or
// SIGTERM, then answers the requests under way and exits.
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <string>
#include <vector>

#include "platform/storage/data_dir.h"
#include "server/command_line.h"
#include "server/game_server.h"
#include "server/open_store.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = server::parseServerOptions(args, SLOTS_MACHINES_DIR, platform::defaultDataDir());
  if (parsed.options.help) {
    std::cout << server::serverUsage();
    return 0;
  }
  if (!parsed.error.empty()) {
    std::cerr << "slots-server: " << parsed.error << '\n' << server::serverUsage();
    return 2;
  }
  auto& o = parsed.options;

  // The serving threads inherit this mask, so the signals wait here for sigwait.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::string error;
  auto store = server::openStore(o.storeUrl, static_cast<size_t>(o.config.threads), error);
  if (!store) {
    std::cerr << "slots-server: " << error << '\n';
    return 1;
  }
  server::GameServer gameServer(o.config, std::move(store));
  if (!gameServer.start(o.host, o.port, &error)) {
    std::cerr << "slots-server: " << error << '\n';
    return 1;
  }
  std::cout << "slots-server: listening on " << gameServer.baseUrl() << std::endl;

  int signal = 0;
  sigwait(&stopSignals, &signal);
  gameServer.stop();
  std::cout << "slots-server: stopped" << std::endl;
  return 0;
}
