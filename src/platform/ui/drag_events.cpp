/*
 * Turns drag calls into signals, using one flag to pair each begin with a single end.
 */
#include "platform/ui/drag_events.h"

namespace platform::ui {

void DragEvents::beginDrag(Vec2 p) {
  if (dragging_) endDrag();
  dragging_ = true;
  onBeginDrag.emit(p);
}

void DragEvents::dragTo(Vec2 p) {
  if (dragging_) onDrag.emit(p);
}

void DragEvents::endDrag() {
  if (!dragging_) return;
  // Cleared before emitting, so a handler calling endDrag() again emits nothing.
  dragging_ = false;
  onEndDrag.emit();
}

void DragEvents::onDisable() {
  DragReceiver::onDisable();
  endDrag();
}

}  // namespace platform::ui
