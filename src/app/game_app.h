#pragma once

#include <iostream>
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/engine.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/ui_system.h"

namespace server {
class GameServer;
}

namespace app {

// The game as the program builds it: the engine the options ask for (settings in the data
// folder, the seed, offline or online, headless or with sound), every scene registered,
// input routed to the UI and the first scene loaded. With neither --server nor --offline it
// runs the game server in this process and talks to it over loopback; when that server cannot
// start it says so in one line on `err` and plays offline. Tests that play the game in this
// process build the same one, so a script of theirs replays the same in the program.
class Game {
 public:
  // Throws std::exception with a one-line reason when the game cannot start. `settings`,
  // when given, keeps the player's settings in place of the file in the data folder, so a
  // test can watch every save.
  explicit Game(const Options& options, std::unique_ptr<platform::SettingsStore> settings = nullptr,
                std::ostream& err = std::cerr);
  ~Game();

  platform::Engine& engine() { return *engine_; }
  platform::ui::UiSystem& ui() { return ui_; }
  // The base address the game talks to, ending in "/"; empty when offline.
  const std::string& serverBase() const { return engine_->services().serverBase; }

 private:
  // Before the engine, so it stops only after the engine's last request has finished.
  std::unique_ptr<server::GameServer> server_;
  std::unique_ptr<platform::Engine> engine_;
  platform::ui::UiSystem ui_;  // after the engine: torn down while the scene still lives
};

// Runs the game as the options ask: in a window with the real frame loop, or headless on the
// virtual clock running a script. Returns the process exit code.
int runGame(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

// "renderer: NAME (why)": the renderer a window with these options would get, as `--version`
// prints it; "renderer: none (...)" without a display.
std::string rendererLine(const Options& options);

}  // namespace app
