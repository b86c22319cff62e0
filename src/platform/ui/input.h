#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

enum class Key { Unknown, Escape, Space, Enter, Backspace, Left, Right, Up, Down, Tab, Delete, Home, End };

// One input event in canvas pixels. Touch arrives as the pointer.
struct InputEvent {
  // FileDrop: a file dropped on the window, its path in `text` (the engine hands it to the
  // image picker).
  enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text, FileDrop };
  Kind kind = Kind::PointerMove;
  Vec2 position;        // pointer events
  float wheel = 0;      // Wheel: positive scrolls content up (towards its start)
  Key key = Key::Unknown;
  std::string text;     // Text: UTF-8; FileDrop: the file's path
};

// The frame's input: the events that arrived since the last frame and what is held.
class Input {
 public:
  void beginFrame() { events_.clear(); }
  void push(InputEvent e);
  const std::vector<InputEvent>& events() const { return events_; }

  bool keyDown(Key k) const;  // went down this frame
  bool keyHeld(Key k) const;
  Vec2 pointer() const { return pointer_; }
  bool pointerHeld() const { return pointerHeld_; }

 private:
  std::vector<InputEvent> events_;
  std::vector<Key> held_;
  Vec2 pointer_;
  bool pointerHeld_ = false;
};

Key keyFromName(const std::string& name);
const char* keyName(Key k);

}  // namespace platform
