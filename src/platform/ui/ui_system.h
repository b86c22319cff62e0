#pragma once

#include <string>
#include <string_view>

#include "platform/ui/input.h"
#include "platform/math.h"

namespace platform {
class Node;
class Scene;
}  // namespace platform

namespace platform::ui {

class DragReceiver;
class PointerReceiver;
class Selectable;
class TextInput;

// Routes pointer, wheel, key and text input (in canvas pixels) to the UI of one scene.
// Hits go to the topmost node that takes them (drawn later is on top; masks clip hits as they
// clip drawing) and then up to the nearest selectable and the nearest drag receiver (a scroll
// view, a turning ring) above it. A press that moves further than dragThreshold over a drag
// receiver becomes a drag of it and cancels the press's click. The wheel goes to the scroll view under the last pointer
// position; keys and text go to the focused text input.
class UiSystem {
 public:
  UiSystem() = default;
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void handle(Scene& scene, const InputEvent& e);
  void handle(Scene& scene, const Input& input);

  // The topmost node under `canvasPoint` that takes hits, or null.
  Node* hitTest(Scene& scene, Vec2 canvasPoint) const;

  Selectable* hovered() const { return hovered_; }
  Selectable* pressed() const { return pressed_; }
  TextInput* focused() const;
  DragReceiver* dragging() const { return dragging_; }
  // Moves the keyboard focus; null lets go of it.
  void focus(TextInput* input);
  // Forgets hover, press, drag and focus.
  void reset();

  // For the headless driver: the first active, visible, interactable selectable (button,
  // toggle or text input) on a node named `name`, pressed and released over it. False when
  // there is none.
  bool clickByName(Scene& scene, std::string_view name);
  bool pressByName(Scene& scene, std::string_view name);
  // Ends the press held on a node named `name`, as lifting the pointer over it would: a
  // click only when the selectable is still active, visible and interactable. The press ends
  // even when the selectable went inactive or away since (a hold can hide its own button).
  // False when no press is held on a node of that name.
  bool releaseByName(Scene& scene, std::string_view name);

  float dragThreshold = 8;

  // Called by a receiver that goes away.
  void forget(PointerReceiver& r);

 private:
  void pointerDown(Scene& scene, Vec2 p);
  void pointerMove(Scene& scene, Vec2 p);
  void pointerUp(Scene& scene, Vec2 p);
  void setHovered(Selectable* s);
  void press(Selectable* s);
  void release(bool inside);
  void track(PointerReceiver* r);
  void untrackIfUnused(PointerReceiver* r);

  const Scene* scene_ = nullptr;
  Selectable* hovered_ = nullptr;
  Selectable* pressed_ = nullptr;
  TextInput* focused_ = nullptr;
  DragReceiver* pressDrag_ = nullptr;  // the drag receiver under the press, until a drag
  DragReceiver* dragging_ = nullptr;
  // The name of the node the current press went down on. It outlives pressed_, which is
  // forgotten when its selectable goes inactive, so the press can still be ended by name.
  std::string pressName_;
  Vec2 pointer_{};
  Vec2 pressAt_{};
  bool pointerDown_ = false;
};

}  // namespace platform::ui
