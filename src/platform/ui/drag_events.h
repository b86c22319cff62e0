#pragma once

#include "platform/math.h"
#include "platform/ui/drag_receiver.h"
#include "platform/ui/signal.h"

namespace platform::ui {

// Reports the pointer drags over its node as signals, so that a scene can bind any
// component's begin-drag, drag and end-drag steps to them. The node's rect takes the press.
class DragEvents : public DragReceiver {
 public:
  Signal<Vec2> onBeginDrag;
  Signal<Vec2> onDrag;
  Signal<> onEndDrag;

  bool dragging() const { return dragging_; }

  void beginDrag(Vec2 canvasPoint) override;
  void dragTo(Vec2 canvasPoint) override;
  void endDrag() override;

 protected:
  // A drag cut short by the node going inactive still ends.
  void onDisable() override;

 private:
  bool dragging_ = false;
};

}  // namespace platform::ui
