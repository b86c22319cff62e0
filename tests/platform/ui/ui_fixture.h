/*
 * Sets up a scene with a canvas and turns short calls such as tap, key or type into InputEvents
 * handed straight to the UiSystem. The events are handled within the call, so a test can check the
 * outcome on its next line. The box and button helpers build nodes from top-left rects, in the
 * same pixels the pointer helpers use.
 */
#pragma once

#include <string>

#include "platform/ui/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "support/scene_fixture.h"

namespace ui_test {

// A scene with one canvas, a UiSystem and pointer helpers in canvas pixels.
class UiFixture : public testing_support::SceneFixture {
 public:
  platform::ui::UiSystem ui;
  // The base fixture, and with it root(), is already built here; the constructor body then adds
  // the Canvas component.
  platform::Node& canvas = root().createChild("Canvas");

  UiFixture() { canvas.add<platform::ui::Canvas>(); }

  // A node whose rect is `r` in canvas pixels relative to the parent's top-left corner.
  static platform::Node& box(platform::Node& parent, std::string name, platform::Rect r) {
    platform::Node& n = parent.createChild(std::move(name));
    // The offset's y is negated because rects here count downwards: {100, 100, 300, 40} becomes
    // offset (100, -100) and size (300, 40).
    platform::ui::place(n, platform::ui::Anchor::TopLeft, {r.x, -r.y}, {r.w, r.h});
    return n;
  }
  static platform::ui::Button& button(platform::Node& parent, std::string name, platform::Rect r) {
    platform::Node& n = box(parent, std::move(name), r);
    n.add<platform::ui::UiImage>();
    return n.add<platform::ui::Button>();
  }

  void send(platform::InputEvent::Kind kind, platform::Vec2 at) {
    platform::InputEvent e;
    e.kind = kind;
    e.position = at;
    ui.handle(*scene, e);
  }
  void down(platform::Vec2 at) { send(platform::InputEvent::Kind::PointerDown, at); }
  void move(platform::Vec2 at) { send(platform::InputEvent::Kind::PointerMove, at); }
  void up(platform::Vec2 at) { send(platform::InputEvent::Kind::PointerUp, at); }
  void tap(platform::Vec2 at) {
    down(at);
    up(at);
  }
  // Sends the press alone; no release follows it.
  void key(platform::Key k) {
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::KeyDown;
    e.key = k;
    ui.handle(*scene, e);
  }
  void type(std::string text) {
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Text;
    e.text = std::move(text);
    ui.handle(*scene, e);
  }
  void wheel(platform::Vec2 at, float steps) {
    // The wheel event is given no position, so the pointer is moved to the spot first.
    move(at);
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Wheel;
    e.wheel = steps;
    ui.handle(*scene, e);
  }
};

}  // namespace ui_test
