#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/math.h"

namespace platform {

class Collider2D;

// What a component implements to hear about the contacts of the colliders on its node. A
// pair with a trigger area in it reports trigger contacts; two bodies report a collision.
class ContactListener {
 public:
  virtual ~ContactListener() = default;
  virtual void onTriggerEnter(Collider2D& /*other*/) {}
  virtual void onTriggerExit(Collider2D& /*other*/) {}
  virtual void onCollisionEnter(Collider2D& /*other*/) {}
  virtual void onCollisionExit(Collider2D& /*other*/) {}
};

// A collider's shape where the contacts test it: in canvas pixels for a UI node, in world
// units otherwise. A box is centred on `centre` along the unit axes `axisX` and `axisY`.
struct PlacedShape {
  bool circle = true;
  Vec2 centre{};
  float radius = 0;  // circle
  Vec2 half{};       // box: half width and half height
  Vec2 axisX{1, 0}, axisY{0, 1};
};

// Exact overlap of two placed shapes (touching counts): circle and circle, circle and box,
// box and box (separating axes).
bool overlaps(const PlacedShape& a, const PlacedShape& b);

// A 2D contact shape on a node: a trigger area, which only notices what passes through it,
// or a body, which strikes other bodies. The shape follows its node's position, rotation and
// scale; `offset` moves it from the node's pivot (local units, y up). Colliders that share a
// non-zero `group` are parts of one body and never meet.
class Collider2D : public Component {
 public:
  enum class Kind { Trigger, Body };
  enum class Shape { Circle, Box };

  Kind kind = Kind::Trigger;
  Shape shape = Shape::Circle;
  float radius = 10;  // local units
  Vec2 size{20, 20};  // local units
  Vec2 offset{};
  int group = 0;

  Collider2D();
  // Unique for the program's life, so a contact is never mistaken for one of a collider made
  // at the same address after another was destroyed.
  uint64_t id() const { return id_; }
  PlacedShape placed() const;

 private:
  uint64_t id_;
};

// Finds the contacts among the live colliders under its node (itself included) after every
// frame's updates and tweens, and tells the listeners on both nodes when a contact begins
// and ends. A collider switched off or destroyed simply leaves: its contacts end without a
// call, since there is nobody left to hear it. After the first frames it allocates nothing.
class ContactWorld : public Component {
 public:
  // One round of checks; lateUpdate runs it, tests may call it directly.
  void step();
  // Pairs touching after the last step.
  size_t contactCount() const { return touching_.size(); }

 protected:
  void lateUpdate(float) override { step(); }

 private:
  struct Contact {
    uint64_t a, b;  // ids, a < b
    friend bool operator==(const Contact&, const Contact&) = default;
    friend bool operator<(const Contact& l, const Contact& r) {
      return l.a != r.a ? l.a < r.a : l.b < r.b;
    }
  };
  void collect(Node& n);
  Collider2D* byId(uint64_t id) const;

  std::vector<Collider2D*> colliders_;
  std::vector<PlacedShape> shapes_;
  std::vector<Contact> touching_, now_;
};

}  // namespace platform
