#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "app/script.h"
#include "platform/engine.h"
#include "platform/ui/ui_system.h"

namespace app {

// Runs the commands of a script against a running game on the virtual clock.
class Driver {
 public:
  // `shot` renders the current frame to a PNG and says whether it could.
  using ShotFn = std::function<bool(const std::string& file, std::string& error)>;

  Driver(platform::Engine& engine, platform::ui::UiSystem& ui, ShotFn shot, std::ostream& out);

  // False, with `error` set, when the command could not be carried out.
  bool run(const Command& command, std::string& error);
  // Parses and runs one line; blank lines and comments do nothing.
  bool runLine(const std::string& line, int number, std::string& error);
  // True once the game asked to quit (the lobby's back key): the script ends there.
  bool finished() const { return engine_.app().quitRequested(); }

 private:
  platform::Scene* scene(std::string& error);

  platform::Engine& engine_;
  platform::ui::UiSystem& ui_;
  ShotFn shot_;
  std::ostream& out_;
};

}  // namespace app
