#include "scenes/fortune_panel.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "features/fortune_wheel.h"
#include "features/fortune_wheel_config.h"
#include "features/fortune_wheel_data.h"
#include "features/fortune_wheel_lights.h"
#include "features/fortune_wheel_part.h"
#include "platform/scene/animator.h"
#include "platform/device/contacts.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/scene/prefab.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/animations.h"
#include "scenes/widgets.h"
#include "shell/radial_layout.h"

namespace game {

namespace {

namespace ui = platform::ui;
using platform::Node;
using platform::Vec2;

// The wheel in canvas pixels: its face, the rim drawn over the face's edge (the rim art's
// inner edge is at 245 of 280), and the ring of lights around it.
constexpr float kFace = 440;
constexpr float kRim = kFace * 560 / 500;
constexpr float kLightRadius = 272;
constexpr float kLightSize = 30;
constexpr Vec2 kWheelAt{-190, 44};  // from the canvas centre, y up: the ring clears the banner
// Contact circles, from the wheel's centre: the pointer's tip meets the sectors' areas on
// one, and its tongue meets the rim pins on another, outside the areas, so each pair meets
// only what it is for: the areas' outer corners stay 8 px inside the tongue.
constexpr float kTipAt = kFace / 2 - 50;
constexpr float kTip = 5;         // the tip's contact radius
constexpr float kAreaDepth = 24;  // the sector areas' radial depth, centred on the tip's circle
constexpr float kPinAt = kFace / 2 - 15;
constexpr float kPin = 5;
constexpr float kPinSize = 16;
// The tongue is wider than the wheel's largest turn in one frame (about 15 degrees, 55 px
// here, at the shipped spin's start), so no pin slips past it between two checks.
constexpr Vec2 kTongue{60, 8};
constexpr float kPointerAt = kFace / 2 + 8;
// Sectors and pins turn together, as one body, and never meet each other.
constexpr int kWheelBody = 1;
// The ring's first light sits just right of the pointer, so the pointer stands in the seam
// between the last and the first light.
constexpr float kRingStart = 79;
// The lobby's button, in the top-right corner, and its own small light ring.
constexpr float kButton = 120;
constexpr int kButtonLights = 12;

// A sector: a node over the whole face (the wheel turns it to its place) with its coloured
// wedge, its prize near the rim and its area, which the pointer's tip enters.
platform::PrefabRef sectorTemplate(int sectors) {
  return platform::makePrefab("Sector", [sectors](Node& n) {
    ui::stretch(n);
    const float step = 360.0f / static_cast<float>(sectors);
    ui::UiImage& face = makeImage(n, "Face", "art/ui/wheel_disc");
    ui::stretch(face.node());
    // The wipe runs clockwise from twelve o'clock; turned back half a sector it centres on
    // the sector's own up.
    face.fillMethod = platform::FillMethod::Radial360;
    face.fillAmount = 1.0f / static_cast<float>(sectors);
    face.node().setLocalEuler({0, 0, step / 2});
    ui::Label& value = makeLabel(n, "Value", "", sectors <= 8 ? 34.0f : 26.0f);
    ui::place(value.node(), ui::Anchor::Top, {0, -44}, {130, 44});

    auto& area = n.add<platform::Collider2D>();
    area.kind = platform::Collider2D::Kind::Trigger;
    area.shape = platform::Collider2D::Shape::Box;
    // As wide as the sector's chord on the tip's circle, so neighbouring areas meet there.
    const float chord = 2 * kTipAt * std::sin(std::numbers::pi_v<float> / static_cast<float>(sectors));
    area.size = {chord, kAreaDepth};
    area.offset = {0, kTipAt};
    area.group = kWheelBody;

    auto& part = n.add<WheelPart>();
    part.valueText = &value;
    part.face = &face;
    n.setActive(false);  // the configuration activates one per prize
  });
}

// Gold pins on the rim, the first on an edge between two sectors; they turn with the wheel.
void addPins(Node& wheel, int sectors, int perSector) {
  const int pins = sectors * perSector;
  if (pins == 0) return;
  Node& ring = wheel.createChild("Pins");
  ui::stretch(ring);
  auto& layout = ring.add<RadialLayout>();
  layout.fDistance = kPinAt;
  layout.AutoAngle = true;
  layout.StartAngle = 90 + 180.0f / static_cast<float>(pins);
  for (int i = 0; i < pins; ++i) {
    ui::UiImage& pin = makeImage(ring, "Pin" + std::to_string(i), "art/fortune/pin");
    ui::rectOf(pin.node()).setSize({kPinSize, kPinSize});
    auto& body = pin.node().add<platform::Collider2D>();
    body.kind = platform::Collider2D::Kind::Body;
    body.radius = kPin;
    body.group = kWheelBody;
    pin.node().add<DotForSound>();
  }
  layout.CalculateRadial();
}

// The lights on a circle, in the wheel's order: the lights before the gap, the gap's empty
// places, the rest, clockwise from kRingStart in the wheel's light step.
Node& buildLightRing(Node& panel, int lights) {
  Node& ring = panel.createChild("Lights");
  ui::place(ring, ui::Anchor::Center, kWheelAt, {2 * kLightRadius, 2 * kLightRadius});
  auto& layout = ring.add<RadialLayout>();
  layout.fDistance = kLightRadius;
  layout.StartAngle = kRingStart;
  const int places = lights + kLightGap;
  layout.MinAngle = 0;
  layout.MaxAngle = -static_cast<float>(anglePerLightFor(lights) * (places - 1));
  for (int i = 0; i < lights; ++i) {
    if (i == kLightsBeforeGap)
      for (int g = 0; g < kLightGap; ++g) {
        Node& gap = ring.createChild("Gap" + std::to_string(g));
        ui::rectOf(gap).setSize({kLightSize, kLightSize});
        gap.setActive(false);
      }
    ui::UiImage& light = makeImage(ring, "Light" + std::to_string(i), "art/fortune/light_off");
    ui::rectOf(light.node()).setSize({kLightSize, kLightSize});
    light.node().add<DotLight>();
  }
  layout.CalculateRadial();
  return ring;
}

std::array<platform::PictureRef, 2> lightPictures(platform::Services& services) {
  return {services.resources.load("art/fortune/light_off"), services.resources.load("art/fortune/light_on")};
}

// The lobby's round wheel button with a ring of small lights that flash by themselves.
ui::Button& buildLobbyButton(Node& canvas, platform::Services& services) {
  ui::Button& button = makePictureButton(canvas, "FortuneButton", "art/fortune/fortune_button", {kButton, kButton});
  ui::place(button.node(), ui::Anchor::TopRight, {-24, -24}, {kButton, kButton});
  Node& ring = button.node().createChild("ButtonLights");
  ui::stretch(ring);
  auto& layout = ring.add<RadialLayout>();
  layout.fDistance = kButton / 2 - 6;
  layout.AutoAngle = true;
  layout.StartAngle = 90;
  for (int i = 0; i < kButtonLights; ++i) {
    ui::UiImage& light = makeImage(ring, "Light" + std::to_string(i), "art/fortune/light_off");
    ui::rectOf(light.node()).setSize({14, 14});
    light.node().add<DotLight>();
  }
  layout.CalculateRadial();
  auto& flash = ring.add<LightFlash>();
  flash.lightsParent = &ring;
  flash.dots = lightPictures(services);
  return button;
}

// A caption over a dark well with a value label in it, on the panel's right side.
ui::Label& valueWell(Node& side, const std::string& caption, const std::string& name, float y) {
  ui::Label& title = makeLabel(side, name + "Caption", caption, 22, palette::kLilac);
  ui::place(title.node(), ui::Anchor::Top, {0, y}, {320, 28});
  ui::UiImage& well = makePanel(side, name + "Well", "art/ranking/row");
  well.slice = {24, 24, 24, 24};
  ui::place(well.node(), ui::Anchor::Top, {0, y - 30}, {300, 64});
  ui::Label& value = makeLabel(well.node(), name, "", 36, palette::kGold);
  ui::stretch(value.node(), {16, 16, 6, 6});
  return value;
}

}  // namespace

void buildFortune(Node& canvas) {
  platform::Services& services = canvas.scene()->services();
  const FortuneWheelData data = loadFortuneWheelData(services.resources.root() / "fortune_wheel.json");
  const int sectors = static_cast<int>(data.prizes.size());

  ui::Button& open = buildLobbyButton(canvas, services);

  // A canvas of its own, like the calendar's, so that it covers the house banner too.
  Node& panel = makeCanvas(*canvas.scene(), "FortuneCanvas").createChild("FortunePanel");
  ui::stretch(panel);
  panel.add<platform::Animator>(panelAnimation(false), &services.triggers);
  panel.add<platform::ContactWorld>();
  makeVeil(panel);  // the lobby behind takes no clicks while the wheel is up
  ui::UiImage& glow = makeImage(panel, "Glow", "art/ui/wheel_glow");
  ui::place(glow.node(), ui::Anchor::Center, kWheelAt, {kRim + 240, kRim + 240});

  // ---- the turning wheel: sectors (built by the configuration), pins ----
  Node& wheel = panel.createChild("Wheel");
  ui::place(wheel, ui::Anchor::Center, kWheelAt, {kFace, kFace});
  Node& parts = wheel.createChild("Sectors");
  ui::stretch(parts);
  Node* first = sectors > 0 ? &parts.instantiate(sectorTemplate(sectors)) : nullptr;
  addPins(wheel, sectors, data.pinsPerSector);

  // ---- what stands still: rim, hub, pointer, lights ----
  ui::UiImage& rim = makeImage(panel, "Rim", "art/ui/wheel_rim");
  ui::place(rim.node(), ui::Anchor::Center, kWheelAt, {kRim, kRim});
  ui::UiImage& hub = makeImage(panel, "Hub", "art/ui/wheel_hub");
  ui::place(hub.node(), ui::Anchor::Center, kWheelAt, {92, 92});
  ui::UiImage& pointer = makeImage(panel, "Pointer", "art/ui/wheel_pointer");
  ui::place(pointer.node(), ui::Anchor::Center, {kWheelAt.x, kWheelAt.y + kPointerAt}, {60, 80});
  Node& tip = pointer.node().createChild("Tip");
  ui::place(tip, ui::Anchor::Center, {0, kTipAt - kPointerAt}, {2 * kTip, 2 * kTip});
  tip.add<platform::Collider2D>().radius = kTip;
  Node& tongue = pointer.node().createChild("Tongue");
  ui::place(tongue, ui::Anchor::Center, {0, kPinAt - kPointerAt}, kTongue);
  auto& tongueBody = tongue.add<platform::Collider2D>();
  tongueBody.kind = platform::Collider2D::Kind::Body;
  tongueBody.shape = platform::Collider2D::Shape::Box;
  tongueBody.size = kTongue;
  Node& lights = buildLightRing(panel, data.lights);

  // ---- the side: title, coins, prize, spin and close ----
  Node& side = panel.createChild("Side");
  ui::place(side, ui::Anchor::Right, {-70, 0}, {340, 560});
  ui::Label& title = makeLabel(side, "FortuneTitle", "FORTUNE WHEEL", 34, palette::kGold);
  ui::place(title.node(), ui::Anchor::Top, {0, 0}, {340, 60});
  ui::Label& coins = valueWell(side, "YOUR WHEEL COINS", "FortuneCoinsLabel", -90);
  ui::Label& selected = valueWell(side, "PRIZE", "FortuneSelectedLabel", -200);
  ui::Button& spin = makeButton(side, "FortuneSpinButton", "SPIN", ButtonArt::Green);
  ui::place(spin.node(), ui::Anchor::Top, {0, -330}, {240, 80});
  ui::Label& price = makeLabel(side, "FortunePrice", "", 22, palette::kLilac);
  ui::place(price.node(), ui::Anchor::Top, {0, -418}, {340, 30});
  price.setBold(false);
  ui::Button& close = makePictureButton(panel, "FortuneCloseButton", "art/ui/close", {64, 64});
  ui::place(close.node(), ui::Anchor::TopRight, {-20, -20}, {64, 64});

  auto& config = panel.add<FortuneWheelConfig>();
  config.prizes = data.prizes;
  config.colors = data.colors;
  config.wheelPart = first;
  if (!data.tickSound.empty()) config.tingSound = services.sound.clip(data.tickSound);
  config.speedMultiplier = data.speedMultiplier;
  config.duration = data.duration;
  config.illuminatiDots = lightPictures(services);
  config.animationCurve = data.curve;

  auto& fortune = panel.add<FortuneWheel>();
  fortune.spinButton = &spin;
  fortune.coinsText = &coins;
  fortune.selectedText = &selected;
  fortune.wheelToRotate = &wheel;
  fortune.wheelPartsParent = &parts;
  fortune.lightsParent = &lights;
  price.setText("EACH SPIN " + platform::formatGrouped(fortune.cost) + " COINS", false);

  Node* shown = &panel;
  open.onClick.add([shown] { platform::fireTrigger(shown, "Show"); });
  close.onClick.add([shown] { platform::fireTrigger(shown, "Hide"); });
}

}  // namespace game
