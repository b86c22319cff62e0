/*
 * Builds scene UI in code: a builder creates a child node, attaches its component and hands back a
 * reference for the caller to place and adjust. Panels, veils and buttons rest on makeImage, which
 * loads the picture and turns hits off; veils and buttons then turn hits back on. Pictures and the
 * click sound come from the services of the node's scene, so a parent outside such a scene gives
 * nodes without pictures and buttons without sound.
 */
#include "scenes/widgets.h"

#include <utility>

#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"

namespace game {

namespace ui = platform::ui;

namespace {

constexpr platform::Vec2 kButtonArtSize{240, 80};
// The art centres a button's label 2 px above the middle and draws the pressed look 3 px
// lower, so the label follows it down.
constexpr float kLabelLift = 2;
constexpr float kPressedDrop = 3;

// Null when the node is in no scene or its scene has no services; the helpers below check for
// that, so UI can still be built there.
platform::Services* servicesOf(const platform::Node& n) {
  platform::Scene* s = n.scene();
  return s && s->hasServices() ? &s->services() : nullptr;
}

platform::PictureRef loadPicture(const platform::Node& n, std::string_view path) {
  platform::Services* services = servicesOf(n);
  return services ? services->resources.load(path) : nullptr;
}

}  // namespace

platform::Node& makeCanvas(platform::Scene& scene, std::string name) {
  platform::Node& canvas = scene.root().createChild(std::move(name));
  canvas.add<ui::Canvas>();
  return canvas;
}

ui::UiImage& makeImage(platform::Node& parent, std::string name, std::string_view picture) {
  platform::Node& n = parent.createChild(std::move(name));
  ui::rectOf(n);
  auto& image = n.add<ui::UiImage>();
  image.setPicture(loadPicture(n, picture));
  // Decoration only: hits go through to whatever is behind.
  image.raycastTarget = false;
  return image;
}

ui::UiImage& makePanel(platform::Node& parent, std::string name, std::string_view picture) {
  ui::UiImage& image = makeImage(parent, std::move(name), picture);
  // The borders on opposite sides take 32 + 32 = 64 px of the panel's width and height; only what
  // is left between them stretches.
  image.slice = {32, 32, 32, 32};
  return image;
}

ui::UiImage& makeVeil(platform::Node& panel, std::string_view picture) {
  ui::UiImage& veil = makeImage(panel, "Veil", picture);
  // Covers the rect of `panel`, so it shades the whole canvas only when the panel itself spans it.
  ui::stretch(veil.node());
  veil.raycastTarget = true;
  return veil;
}

ui::Label& makeLabel(platform::Node& parent, std::string name, std::string_view text,
                     float fontSize, platform::Color color) {
  platform::Node& n = parent.createChild(std::move(name));
  ui::rectOf(n);
  auto& label = n.add<ui::Label>(text);
  label.fontSize = fontSize;
  label.setColor(color);
  label.setBold(true);
  return label;
}

ui::Button& makeButton(platform::Node& parent, std::string name, std::string_view text,
                       ButtonArt art) {
  // The prefix ends in an underscore and the look's name completes it: Green gives
  // "art/ui/button_green_normal". Red is the fallback and has no colour in its path.
  const std::string base = art == ButtonArt::Green   ? "art/ui/button_green_"
                           : art == ButtonArt::Black ? "art/ui/button_black_"
                                                     : "art/ui/button_";
  ui::UiImage& image = makeImage(parent, std::move(name), base + "normal");
  image.raycastTarget = true;
  image.slice = {32, 32, 32, 32};  // the art's corners stay round at any button size
  platform::Node& n = image.node();
  ui::rectOf(n).setSize(kButtonArtSize);

  auto& button = n.add<ui::Button>();
  // The art has a picture per look, so the tints stay neutral.
  button.looks.hover = button.looks.pressed = button.looks.disabled = button.looks.normal;
  button.looks.hoverPicture = loadPicture(n, base + "hover");
  button.looks.pressedPicture = loadPicture(n, base + "pressed");
  button.looks.disabledPicture = loadPicture(n, base + "disabled");

  ui::Label& label = makeLabel(n, "Label", text, 30);
  ui::stretch(label.node(), {16, 16, 8, 8});
  platform::Node* labelNode = &label.node();
  // Read after stretch, so the margins are already in the position. The label rests 2 px above
  // that spot and is drawn 2 - 3 = -1, 1 px below it, while pressed. Both handlers set a position
  // worked out from `rest` instead of moving the label by a step, so repeated presses cannot make
  // it drift.
  const platform::Vec3 rest = labelNode->localPosition() + platform::Vec3{0, kLabelLift, 0};
  labelNode->setLocalPosition(rest);
  button.onPress.add(
      [labelNode, rest] { labelNode->setLocalPosition(rest - platform::Vec3{0, kPressedDrop, 0}); });
  button.onRelease.add([labelNode, rest] { labelNode->setLocalPosition(rest); });

  addClickSound(button);
  return button;
}

ui::Button& makePictureButton(platform::Node& parent, std::string name, std::string_view picture,
                              platform::Vec2 size) {
  // A copy is needed because the suffixes below are appended to it, which a string_view cannot do.
  const std::string base(picture);
  ui::UiImage& image = makeImage(parent, std::move(name), base);
  image.raycastTarget = true;
  platform::Node& n = image.node();
  ui::rectOf(n).setSize(size);
  auto& button = n.add<ui::Button>();
  // The "_normal" picture decides which way the button shows its looks. For "art/ui/close" it
  // tries "art/ui/close_normal": if that loads, it replaces the plain picture, the tints are made
  // equal and hover reuses it. If not, the plain picture stays and the button's default tints tell
  // the looks apart.
  if (auto normal = loadPicture(n, base + "_normal")) {
    image.setPicture(normal);
    button.looks.hover = button.looks.pressed = button.looks.disabled = button.looks.normal;
    button.looks.hoverPicture = normal;
    button.looks.pressedPicture = loadPicture(n, base + "_pressed");
    button.looks.disabledPicture = loadPicture(n, base + "_disabled");
  }
  addClickSound(button);
  return button;
}

void addClickSound(ui::Button& button) {
  platform::Services* services = servicesOf(button.node());
  if (!services) return;
  platform::SoundService* sound = &services->sound;
  // Handlers add up, so calling this on a button from makeButton or makePictureButton would play
  // the sound twice. The clip is looked up by name at each click.
  button.onClick.add([sound] { sound->playOneShot(sound->clip("button_click")); });
}

}  // namespace game
