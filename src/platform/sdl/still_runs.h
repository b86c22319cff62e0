#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/sdl/turned_image.h"
#include "platform/ui/draw_list.h"

namespace platform {

// A run of a list's commands, by index, and the output pixels its commands may change.
struct CommandRun {
  size_t first = 0, count = 0;
  PixelBox bounds;
};

// Finds the runs of draw commands that hold still between ones that change: a panel's
// backdrop and glow under a turning wheel, or its rim and buttons over it. A partial draw
// redraws every command over each changed box, so such a run, drawn once into a picture of
// its own, costs one blend a box instead of one for each of its commands. A run is made of
// unturned pictures, solids, text and lines outside any clip (turned pictures are what
// usually moves: a wheel, a coin), and counts once the same commands have been drawn for
// kListsStill lists in a row, wherever in the list they stand (things drawn before them come
// and go).
class StillRuns {
 public:
  static constexpr size_t kMinCommands = 2;
  static constexpr int kListsStill = 30;

  // The runs of `commands` that have held still long enough, in list order. `reach` gives
  // the output pixels a command may change; it is asked once for each run that holds.
  std::vector<CommandRun> update(const std::vector<DrawCommand>& commands,
                                 const std::function<PixelBox(const DrawCommand&)>& reach);
  // True when `c` may belong to a run.
  static bool joins(const DrawCommand& c);

 private:
  struct Seen {
    std::vector<DrawCommand> commands;
    int lists = 0;
    PixelBox bounds;  // once it holds
  };
  std::vector<Seen> seen_;
};

}  // namespace platform
