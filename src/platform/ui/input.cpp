/*
 * Turns a stream of input events into per-frame and lasting state. push updates the pointer and
 * the held keys as an event arrives, then stores the event; beginFrame drops the stored events but
 * leaves the held state alone.
 */
#include "platform/ui/input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {
constexpr std::array<std::pair<Key, const char*>, 12> kNames{{
    {Key::Escape, "Escape"},
    {Key::Space, "Space"},
    {Key::Enter, "Enter"},
    {Key::Backspace, "Backspace"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Tab, "Tab"},
    {Key::Delete, "Delete"},
    {Key::Home, "Home"},
    {Key::End, "End"},
}};
}  // namespace

void Input::push(InputEvent e) {
  switch (e.kind) {
    case InputEvent::Kind::PointerDown:
      pointerHeld_ = true;
      pointer_ = e.position;
      break;
    case InputEvent::Kind::PointerUp:
      pointerHeld_ = false;
      pointer_ = e.position;
      break;
    case InputEvent::Kind::PointerMove:
      pointer_ = e.position;
      break;
    case InputEvent::Kind::KeyDown:
      // A repeated KeyDown adds no second entry, yet its event is still stored, so keyDown reports
      // it again.
      if (!keyHeld(e.key)) held_.push_back(e.key);
      break;
    case InputEvent::Kind::KeyUp:
      std::erase(held_, e.key);
      break;
    default:
      break;
  }
  events_.push_back(std::move(e));
}

// Scans the stored events, so a key pressed and released within one frame counts here though
// keyHeld is already false.
bool Input::keyDown(Key k) const {
  return std::any_of(events_.begin(), events_.end(), [k](const InputEvent& e) {
    return e.kind == InputEvent::Kind::KeyDown && e.key == k;
  });
}

bool Input::keyHeld(Key k) const { return std::find(held_.begin(), held_.end(), k) != held_.end(); }

// The match is case-sensitive: "escape" gives Key::Unknown.
Key keyFromName(const std::string& name) {
  for (auto& [k, n] : kNames)
    if (name == n) return k;
  return Key::Unknown;
}

const char* keyName(Key k) {
  for (auto& [key, n] : kNames)
    if (key == k) return n;
  return "Unknown";
}

}  // namespace platform
