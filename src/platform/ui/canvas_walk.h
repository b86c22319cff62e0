#pragma once

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

inline Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// True when the node and all its parents are visible.
inline bool visibleInHierarchy(const Node& n) {
  for (const Node* p = &n; p; p = p->parent())
    if (!p->visible()) return false;
  return true;
}

inline bool liveMask(const Node& n) {
  const Mask* m = n.get<Mask>();
  return m && m->isActiveAndEnabled();
}

namespace detail {
template <class Enter, class Leave>
void walkUi(Node& n, const UiSpace& space, const Rect* clip, Enter& enter, Leave& leave) {
  if (!enter(n, space, clip)) return;
  Rect inner;
  const Rect* childClip = clip;
  const bool masked = liveMask(n);
  if (masked) {
    inner = clip ? intersect(space.bounds(), *clip) : space.bounds();
    childClip = &inner;
  }
  for (size_t i = 0; i < n.childCount(); ++i) {
    Node& c = *n.child(i);
    if (!c.activeInHierarchy() || !c.visible()) continue;
    const Canvas* nested = c.get<Canvas>();
    walkUi(c, nested ? canvasSpace(nested->designSize, space.opacity * c.opacity()) : childSpace(space, c),
           childClip, enter, leave);
  }
  leave(n, masked);
}

template <class Fn>
void eachCanvas(Node& n, Fn& fn) {
  if (!n.activeInHierarchy() || !n.visible()) return;
  if (const Canvas* c = n.get<Canvas>(); c && c->isActiveAndEnabled()) {
    fn(n, *c);
    return;
  }
  for (size_t i = 0; i < n.childCount(); ++i) eachCanvas(*n.child(i), fn);
}
}  // namespace detail

// Calls fn(node, canvas) for every live, visible canvas of the scene in tree order; nodes
// below a canvas belong to it.
template <class Fn>
void forEachCanvas(Scene& scene, Fn&& fn) {
  detail::eachCanvas(scene.root(), fn);
}

// Visits the active, visible nodes under `canvasNode` in drawing order (parents before
// children, earlier siblings first). enter(node, space, clip) returns whether to go into
// the children; clip is the clip rect of the masks above, or null. leave(node, masked) runs
// after the children.
template <class Enter, class Leave>
void walkCanvas(Node& canvasNode, const Canvas& canvas, Enter&& enter, Leave&& leave) {
  detail::walkUi(canvasNode, canvasSpace(canvas.designSize, canvasNode.worldOpacity()), nullptr,
                 enter, leave);
}

}  // namespace platform::ui
