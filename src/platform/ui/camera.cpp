/*
 * Finds the scene's camera depth first, parents before children, and maps points between world
 * units and canvas pixels. Each lookup walks the tree again. The view returned is a copy, so it
 * does not follow a camera that moves later.
 */
#include "platform/ui/camera.h"

#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace platform::ui {

namespace {
Camera* findIn(Node& n) {
  // An inactive node rules out its whole subtree.
  if (!n.activeInHierarchy()) return nullptr;
  if (auto* c = n.get<Camera>(); c && c->isActiveAndEnabled()) return c;
  for (size_t i = 0; i < n.childCount(); ++i)
    if (Camera* c = findIn(*n.child(i))) return c;
  return nullptr;
}
}  // namespace

Vec2 CameraView::worldToCanvas(Vec3 w) const {
  // With the default view this is 720 / 10 = 72, so world (1, 1) lands on canvas (712, 288).
  const float ppu = pixelsPerUnit();
  return {canvasSize.x / 2 + (w.x - centre.x) * ppu, canvasSize.y / 2 - (w.y - centre.y) * ppu};
}

Vec3 CameraView::canvasToWorld(Vec2 c) const {
  const float ppu = pixelsPerUnit();
  return {centre.x + (c.x - canvasSize.x / 2) / ppu, centre.y - (c.y - canvasSize.y / 2) / ppu, 0};
}

CameraView Camera::view() const {
  const Vec3 p = node().worldPosition();
  CameraView v;
  v.centre = {p.x, p.y};
  v.orthographicSize = orthographicSize;
  return v;
}

Camera* Camera::find(Scene& scene) { return findIn(scene.root()); }

CameraView Camera::viewOf(Scene& scene) {
  if (Camera* c = find(scene)) return c->view();
  return {};
}

}  // namespace platform::ui
