/*
 * Turns input events into hover, press, drag and focus changes on the receivers of one scene.
 * Pointer events go through hitTest() and above() to find their target; a press then ends either
 * in release() or, past the threshold, in a drag. The slots hold raw pointers, so each receiver in
 * one has its tracker_ set to this system and is taken out by forget() when it goes away. Slots
 * are changed before most callbacks run, because handlers may call back in or make receivers
 * disappear.
 */
#include "platform/ui/ui_system.h"

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/drag_receiver.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_image.h"

namespace platform::ui {

namespace {

template <class T>
T* live(const Node& n) {
  T* c = n.get<T>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

bool takesHits(const Node& n) {
  if (live<Selectable>(n) || live<DragReceiver>(n)) return true;
  if (auto* image = live<UiImage>(n); image && image->raycastTarget) return true;
  if (auto* label = live<Label>(n); label && label->raycastTarget) return true;
  return false;
}

// Starts at the node itself and climbs to the nearest live T. The canvas node is still checked,
// but nothing beyond it, so a nested canvas does not pass hits to the one around it.
template <class T>
T* above(Node* n) {
  for (; n; n = n->parent()) {
    if (T* c = live<T>(*n)) return c;
    if (n->get<Canvas>()) break;
  }
  return nullptr;
}

// Depth first, parent before children. An inactive or hidden node rules out its whole subtree,
// while a name match that cannot be used lets the search go on.
Selectable* findNamed(Node& n, std::string_view name) {
  if (!n.activeInHierarchy() || !n.visible()) return nullptr;
  if (n.name() == name)
    if (auto* s = live<Selectable>(n); s && s->interactable()) return s;
  for (size_t i = 0; i < n.childCount(); ++i)
    if (Selectable* s = findNamed(*n.child(i), name)) return s;
  return nullptr;
}

}  // namespace

// Receivers can outlive the system, so their back pointers to it are cleared.
UiSystem::~UiSystem() {
  for (PointerReceiver* r : {static_cast<PointerReceiver*>(hovered_),
                             static_cast<PointerReceiver*>(pressed_),
                             static_cast<PointerReceiver*>(focused_),
                             static_cast<PointerReceiver*>(pressDrag_),
                             static_cast<PointerReceiver*>(dragging_)})
    if (r) r->tracker_ = nullptr;
}

Node* UiSystem::hitTest(Scene& scene, Vec2 p) const {
  Node* top = nullptr;
  forEachCanvas(scene, [&](Node& canvasNode, const Canvas& canvas) {
    walkCanvas(
        canvasNode, canvas,
        [&](Node& n, const UiSpace& space, const Rect* clip) {
          // What lies below is clipped by the same masks.
          if (clip && !clip->contains(p)) return false;
          // The walk goes in drawing order, so the last node that matches is the topmost.
          if (takesHits(n) && space.contains(p)) top = &n;
          return true;
        },
        [](Node&, bool) {});
  });
  return top;
}

// A field can drop its own focus on Enter or Escape while focused_ still points to it, so both
// sides must agree.
TextInput* UiSystem::focused() const { return focused_ && focused_->focused() ? focused_ : nullptr; }

void UiSystem::track(PointerReceiver* r) {
  if (r) r->tracker_ = this;
}

// One receiver can fill several slots, such as hovered_ and pressed_, so tracking ends only when
// the last one is gone. Callers clear or replace their slot first.
void UiSystem::untrackIfUnused(PointerReceiver* r) {
  if (!r) return;
  if (r == hovered_ || r == pressed_ || r == focused_ || r == pressDrag_ || r == dragging_)
    return;
  r->tracker_ = nullptr;
}

void UiSystem::forget(PointerReceiver& r) {
  if (hovered_ == &r) hovered_ = nullptr;
  if (pressed_ == &r) pressed_ = nullptr;
  if (focused_ == &r) focused_ = nullptr;
  if (pressDrag_ == &r) pressDrag_ = nullptr;
  if (dragging_ == &r) dragging_ = nullptr;
  r.tracker_ = nullptr;
}

void UiSystem::reset() {
  setHovered(nullptr);
  if (pressed_) pressed_->setHeld(false);
  if (dragging_) dragging_->endDrag();
  focus(nullptr);
  // Hover and focus were untracked by their setters, but a receiver also held in one of these
  // slots kept its tracker_ until now.
  for (PointerReceiver* r : {static_cast<PointerReceiver*>(pressed_),
                             static_cast<PointerReceiver*>(pressDrag_),
                             static_cast<PointerReceiver*>(dragging_)})
    if (r) r->tracker_ = nullptr;
  pressed_ = nullptr;
  pressDrag_ = dragging_ = nullptr;
  pressName_.clear();
  pointerDown_ = false;
}

void UiSystem::focus(TextInput* input) {
  // The same field may have let go of the focus by itself, so it is told again.
  if (focused_ == input) {
    if (input) input->setFocused(true);
    return;
  }
  TextInput* old = focused_;
  focused_ = input;
  if (old) {
    old->setFocused(false);
    untrackIfUnused(old);
  }
  if (input) {
    input->setFocused(true);
    track(input);
  }
}

void UiSystem::setHovered(Selectable* s) {
  if (s == hovered_) return;
  Selectable* old = hovered_;
  hovered_ = s;
  if (old) {
    old->setHovered(false);
    untrackIfUnused(old);
  }
  if (s) {
    s->setHovered(true);
    track(s);
  }
}

void UiSystem::press(Selectable* s) {
  pressName_.clear();
  // Pressing anything but the focused field, including empty space, takes the focus away.
  if (focused_ && focused_ != s) focus(nullptr);
  if (!s || !s->interactable()) return;
  pressed_ = s;
  pressName_ = s->node().name();
  // Tracking comes before the callbacks, so that a receiver that goes away during them can still
  // be forgotten.
  track(s);
  s->setHeld(true);
  s->pressed();
}

// Ends the press in every case; `inside` only decides whether it counts as a click. The slot and
// name are cleared first, so a handler run by released() finds no press in progress and may start
// another.
void UiSystem::release(bool inside) {
  Selectable* s = pressed_;
  pressed_ = nullptr;
  pressName_.clear();
  if (!s) return;
  s->setHeld(false);
  untrackIfUnused(s);
  const bool click = inside && s->interactable();
  // Focus before the handlers run, so that they see the field focused.
  if (click)
    if (auto* input = dynamic_cast<TextInput*>(s)) focus(input);
  s->released(click);
}

void UiSystem::pointerDown(Scene& scene, Vec2 p) {
  pointer_ = pressAt_ = p;
  pointerDown_ = true;
  Node* top = hitTest(scene, p);
  setHovered(above<Selectable>(top));
  pressDrag_ = above<DragReceiver>(top);
  track(pressDrag_);
  // The press comes last because it runs handlers, which then find hover and the drag candidate
  // already set.
  press(above<Selectable>(top));
}

void UiSystem::pointerMove(Scene& scene, Vec2 p) {
  pointer_ = p;
  setHovered(above<Selectable>(hitTest(scene, p)));
  if (dragging_) {
    dragging_->dragTo(p);
    return;
  }
  if (!pointerDown_ || !pressDrag_) return;
  // Squared lengths avoid a root. With a threshold of 8, a move of (6, 5) gives 61 against 64 and
  // stays a press, while (6, 6) gives 72 and starts a drag.
  const Vec2 d = p - pressAt_;
  if (d.x * d.x + d.y * d.y <= dragThreshold * dragThreshold) return;
  // The press becomes a drag: no click for the pressed selectable.
  release(false);
  dragging_ = pressDrag_;
  pressDrag_ = nullptr;
  // The drag begins at the press point and then catches up with the pointer, so the distance spent
  // reaching the threshold is not lost.
  dragging_->beginDrag(pressAt_);
  dragging_->dragTo(p);
}

void UiSystem::pointerUp(Scene& scene, Vec2 p) {
  pointer_ = p;
  pointerDown_ = false;
  Selectable* over = above<Selectable>(hitTest(scene, p));
  if (dragging_) {
    DragReceiver* d = dragging_;
    dragging_ = nullptr;
    d->endDrag();
    untrackIfUnused(d);
  }
  if (pressDrag_) {
    DragReceiver* s = pressDrag_;
    pressDrag_ = nullptr;
    untrackIfUnused(s);
  }
  // After a drag pressed_ is already null, so this cannot click.
  release(over != nullptr && over == pressed_);
  setHovered(over);
}

void UiSystem::handle(Scene& scene, const InputEvent& e) {
  // The slots belong to the previous scene, so they are let go before any event reaches the new
  // one.
  if (scene_ != &scene) {
    reset();
    scene_ = &scene;
  }
  switch (e.kind) {
    case InputEvent::Kind::PointerDown:
      pointerDown(scene, e.position);
      break;
    case InputEvent::Kind::PointerMove:
      pointerMove(scene, e.position);
      break;
    case InputEvent::Kind::PointerUp:
      pointerUp(scene, e.position);
      break;
    case InputEvent::Kind::Wheel:
      // A wheel event is aimed with the position kept from the last pointer event.
      if (ScrollView* s = above<ScrollView>(hitTest(scene, pointer_))) s->wheel(e.wheel);
      break;
    case InputEvent::Kind::KeyDown:
      if (TextInput* in = focused()) in->keyDown(e.key);
      break;
    case InputEvent::Kind::Text:
      if (TextInput* in = focused()) in->insertText(e.text);
      break;
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::FileDrop:  // the engine's picker takes dropped files
      break;
  }
}

void UiSystem::handle(Scene& scene, const Input& input) {
  for (const InputEvent& e : input.events()) handle(scene, e);
}

bool UiSystem::pressByName(Scene& scene, std::string_view name) {
  if (scene_ != &scene) {
    reset();
    scene_ = &scene;
  }
  Selectable* s = findNamed(scene.root(), name);
  if (!s) return false;
  // A press still held elsewhere ends without a click before the new one starts.
  release(false);
  setHovered(s);
  press(s);
  return pressed_ == s;
}

bool UiSystem::releaseByName(Scene& scene, std::string_view name) {
  if (scene_ != &scene || pressName_.empty() || pressName_ != name) return false;
  // A selectable that went inactive was forgotten and got no pointer-up: nothing more to
  // tell it, but the press is over all the same.
  const bool over = pressed_ && pressed_->node().activeInHierarchy() &&
                    visibleInHierarchy(pressed_->node());
  // With pressed_ already forgotten, this only clears the name, so a second release by that name
  // returns false.
  release(over);
  return true;
}

bool UiSystem::clickByName(Scene& scene, std::string_view name) {
  return pressByName(scene, name) && releaseByName(scene, name);
}

}  // namespace platform::ui
