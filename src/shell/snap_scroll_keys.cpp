/*
 * Turns arrow presses into glide requests on a list, which does the moving and clamps the index at
 * its ends.
 */
#include "shell/snap_scroll_keys.h"

#include "platform/ui/input.h"
#include "platform/services.h"
#include "shell/snap_scroll.h"

namespace game {

void SnapScrollKeys::update(float /*dt*/) {
  if (!list || !list->enable) return;
  const platform::Input& input = services().input;
  const bool horizontal = list->styleList == SnapScroll::StyleList::Horizontal;
  const platform::Key back = horizontal ? platform::Key::Left : platform::Key::Up;
  const platform::Key next = horizontal ? platform::Key::Right : platform::Key::Down;
  int steps = 0;
  if (input.keyDown(back)) --steps;
  if (input.keyDown(next)) ++steps;
  // Counting from the pending target lets quick presses add up: two from item 1 aim for 3.
  if (steps != 0) list->glideTo(list->targetIndex() + steps);
}

}  // namespace game
