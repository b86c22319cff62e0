#pragma once

#include "platform/math.h"
#include "platform/ui/pointer_receiver.h"

namespace platform::ui {

// Something that a pointer can drag. The UiSystem hands a press that moves further than its
// threshold to the nearest receiver above the pressed node (a scroll view, a turning ring),
// and from then on the pointer's moves, until it is lifted. Positions are canvas pixels.
class DragReceiver : public PointerReceiver {
 public:
  virtual void beginDrag(Vec2 canvasPoint) = 0;
  virtual void dragTo(Vec2 canvasPoint) = 0;
  virtual void endDrag() = 0;
};

}  // namespace platform::ui
