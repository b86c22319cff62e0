/*
 * Splits each list into unclipped stretches of joinable commands and matches them by content
 * against the stretches of the previous list, carrying a count of consecutive lists along. Only
 * stretches seen in the current list are kept, so missing a single list starts the count again.
 */
#include "platform/sdl/still_runs.h"

#include <algorithm>

#include "platform/sdl/frame_damage.h"

namespace platform {

bool StillRuns::joins(const DrawCommand& c) {
  switch (c.kind) {
    case DrawCommand::Kind::Picture:
      return c.rotation == 0;
    case DrawCommand::Kind::Solid:
    case DrawCommand::Kind::Text:
    case DrawCommand::Kind::Line:
      return true;
    default:
      return false;
  }
}

std::vector<CommandRun> StillRuns::update(const std::vector<DrawCommand>& commands,
                                          const std::function<PixelBox(const DrawCommand&)>& reach) {
  std::vector<Seen> now;
  std::vector<CommandRun> still;
  auto close = [&](size_t first, size_t end) {
    if (end - first < kMinCommands) return;
    const auto begin = commands.begin() + std::ptrdiff_t(first), stop = commands.begin() + std::ptrdiff_t(end);
    Seen next{{}, 1, {}};
    // Moving a match out empties its commands, so a second identical run in the same list cannot
    // claim the same entry and its count.
    for (Seen& s : seen_)
      if (std::equal(s.commands.begin(), s.commands.end(), begin, stop)) {
        next = std::move(s);
        ++next.lists;
        break;
      }
    if (next.commands.empty()) next.commands.assign(begin, stop);
    if (next.lists >= kListsStill) {
      // Bounds are worked out on the 30th list alone; later lists reuse them.
      if (next.lists == kListsStill)
        for (auto it = begin; it != stop; ++it) next.bounds = unite(next.bounds, reach(*it));
      still.push_back({first, end - first, next.bounds});
    }
    now.push_back(std::move(next));
  };
  int depth = 0;
  size_t first = 0;
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    const bool joined = depth == 0 && joins(c);
    if (!joined) {
      close(first, i);
      // The command that breaks a run belongs to none.
      first = i + 1;
    }
    if (c.kind == DrawCommand::Kind::PushClip) ++depth;
    if (c.kind == DrawCommand::Kind::PopClip && depth > 0) --depth;
  }
  close(first, commands.size());
  seen_ = std::move(now);
  return still;
}

}  // namespace platform
