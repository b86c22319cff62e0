// 2D trigger and body contacts by exact geometry, checked once a frame.
#include "platform/device/contacts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "platform/scene/node.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float length(Vec2 v) { return std::sqrt(dot(v, v)); }
Vec2 unit(Vec2 v) {
  const float l = length(v);
  // A zero vector has no direction, so the x axis stands in and the division by zero is avoided.
  return l > 0 ? Vec2{v.x / l, v.y / l} : Vec2{1, 0};
}

// The walk starts at the node itself, so a node that holds the canvas counts as under it.
bool underCanvas(const Node& n) {
  for (const Node* p = &n; p; p = p->parent())
    if (p->get<ui::Canvas>()) return true;
  return false;
}

// Half the extent of a box along the unit axis `axis`.
float projectedHalf(const PlacedShape& box, Vec2 axis) {
  // The absolute values make the result the same whichever way the box's axes point. Half sizes 10
  // and 5 seen along an axis at 45 degrees give about 7.07 + 3.54 = 10.6.
  return box.half.x * std::abs(dot(box.axisX, axis)) + box.half.y * std::abs(dot(box.axisY, axis));
}

bool circleBox(const PlacedShape& c, const PlacedShape& box) {
  // The circle's centre in the box's frame, clamped onto the box: the nearest point.
  const Vec2 d = c.centre - box.centre;
  // With half width 10 and the centre 13 to the right, u is 10 and the gap 3, so a radius of 3
  // just touches. A centre inside the box is its own nearest point: the gap is zero and the shapes
  // overlap.
  const float u = std::clamp(dot(d, box.axisX), -box.half.x, box.half.x);
  const float v = std::clamp(dot(d, box.axisY), -box.half.y, box.half.y);
  const Vec2 nearest = box.centre + box.axisX * u + box.axisY * v;
  const Vec2 gap = c.centre - nearest;
  return dot(gap, gap) <= c.radius * c.radius;
}

bool boxBox(const PlacedShape& a, const PlacedShape& b) {
  const Vec2 d = b.centre - a.centre;
  // Two rectangles that are apart can be separated along one of their own side directions, so
  // these four axes are enough; a single gap settles it.
  for (Vec2 axis : {a.axisX, a.axisY, b.axisX, b.axisY})
    if (std::abs(dot(d, axis)) > projectedHalf(a, axis) + projectedHalf(b, axis)) return false;
  return true;
}

void tell(Collider2D& self, Collider2D& other, bool trigger, bool enter) {
  Node& n = self.node();
  for (size_t i = 0; i < n.componentCount(); ++i) {
    Component& c = n.component(i);
    auto* listener = dynamic_cast<ContactListener*>(&c);
    // The check is made just before each call, so a listener that an earlier one on this node has
    // switched off is not told.
    if (!listener || !c.isActiveAndEnabled()) continue;
    if (trigger)
      enter ? listener->onTriggerEnter(other) : listener->onTriggerExit(other);
    else
      enter ? listener->onCollisionEnter(other) : listener->onCollisionExit(other);
  }
}

void report(Collider2D& a, Collider2D& b, bool enter) {
  // One trigger is enough to make it a trigger contact for both sides, the body's listeners
  // included.
  const bool trigger = a.kind == Collider2D::Kind::Trigger || b.kind == Collider2D::Kind::Trigger;
  tell(a, b, trigger, enter);
  tell(b, a, trigger, enter);
}

}  // namespace

bool overlaps(const PlacedShape& a, const PlacedShape& b) {
  if (a.circle && b.circle) {
    const Vec2 d = a.centre - b.centre;
    const float r = a.radius + b.radius;
    // Comparing squares avoids the root; both sides are non-negative for non-negative radii.
    return dot(d, d) <= r * r;
  }
  if (a.circle) return circleBox(a, b);
  if (b.circle) return circleBox(b, a);
  return boxBox(a, b);
}

Collider2D::Collider2D() {
  static std::atomic<uint64_t> next{1};
  // Ids start at 1 and only grow; the atomic counter keeps them distinct even if colliders are
  // made on several threads.
  id_ = next++;
}

PlacedShape Collider2D::placed() const {
  Vec2 centre, ax, ay;
  if (underCanvas(node())) {
    const ui::Affine2& m = ui::spaceOf(node()).toCanvas;
    centre = m.apply(offset);
    // The transformed unit axes carry both direction and scale: unit() later takes the direction
    // and length() the scale.
    ax = m.applyVector({1, 0});
    ay = m.applyVector({0, 1});
  } else {
    const Vec3 c = node().toWorld({offset.x, offset.y, 0});
    centre = {c.x, c.y};
    const float r = node().worldRotationZ() * std::numbers::pi_v<float> / 180.0f;
    const Vec3 s = node().worldScale();
    // A negative scale turns the axis round, which leaves the shape unchanged because a box is
    // symmetric about its centre.
    ax = Vec2{std::cos(r), std::sin(r)} * s.x;
    ay = Vec2{-std::sin(r), std::cos(r)} * s.y;
  }
  PlacedShape p;
  p.centre = centre;
  p.axisX = unit(ax);
  p.axisY = unit(ay);
  const float sx = length(ax), sy = length(ay);
  if (shape == Shape::Circle) {
    // A circle stays a circle under uneven scale, using the mean: radius 10 with scales 1 and 2
    // becomes 15.
    p.radius = radius * (sx + sy) / 2;
  } else {
    p.circle = false;
    p.half = {size.x * sx / 2, size.y * sy / 2};
  }
  return p;
}

void ContactWorld::collect(Node& n) {
  // Returning here drops the whole subtree, so children of an inactive or dying node are not
  // collected either.
  if (!n.activeInHierarchy() || n.destroyPending()) return;
  for (size_t i = 0; i < n.componentCount(); ++i)
    if (auto* c = dynamic_cast<Collider2D*>(&n.component(i)); c && c->isActiveAndEnabled())
      colliders_.push_back(c);
  for (size_t i = 0; i < n.childCount(); ++i) collect(*n.child(i));
}

// Finds only colliders gathered in the current step; null means the collider has since left, and
// step() then makes no call for the pair.
Collider2D* ContactWorld::byId(uint64_t id) const {
  for (Collider2D* c : colliders_)
    if (c->id() == id) return c;
  return nullptr;
}

void ContactWorld::step() {
  colliders_.clear();
  collect(node());
  shapes_.clear();
  // Kept parallel to colliders_: index i in both means the same collider, and each shape is placed
  // once per step rather than once per pair.
  for (const Collider2D* c : colliders_) shapes_.push_back(c->placed());

  now_.clear();
  for (size_t i = 0; i < colliders_.size(); ++i)
    for (size_t j = i + 1; j < colliders_.size(); ++j) {
      const Collider2D& a = *colliders_[i];
      const Collider2D& b = *colliders_[j];
      if (a.group != 0 && a.group == b.group) continue;
      if (!overlaps(shapes_[i], shapes_[j])) continue;
      // The smaller id goes first, so a pair gives the same Contact even if the tree order changes
      // between frames.
      now_.push_back({std::min(a.id(), b.id()), std::max(a.id(), b.id())});
    }
  // Both binary searches below rely on this order; touching_ has it too, being the previous step's
  // now_.
  std::sort(now_.begin(), now_.end());

  // Ends first, so a listener that hears a new contact sees the old one already over.
  for (const Contact& c : touching_)
    if (!std::binary_search(now_.begin(), now_.end(), c)) {
      Collider2D* a = byId(c.a);
      Collider2D* b = byId(c.b);
      if (a && b) report(*a, *b, false);
    }
  for (const Contact& c : now_)
    if (!std::binary_search(touching_.begin(), touching_.end(), c)) {
      Collider2D* a = byId(c.a);
      Collider2D* b = byId(c.b);
      if (a && b) report(*a, *b, true);
    }
  // Swapping keeps the capacity of both vectors for the next step, which clears now_ before
  // filling it.
  std::swap(touching_, now_);
}

}  // namespace platform
