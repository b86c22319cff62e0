#include "scenes/fairy_show.h"

#include <iostream>
#include <string>

#include "evaluation/fairy_controller.h"
#include "evaluation/fairy_data.h"
#include "features/bonus_controller.h"
#include "features/wheel_controller.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/scene/prefab.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/slot_layout.h"
#include "shell/face_travel.h"
#include "shell/flight_trail.h"
#include "shell/gif_image.h"
#include "slot/machine_data.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

namespace ui = platform::ui;
using platform::Node;
using platform::Vec2;

// A point given in reel cells from the reel window's centre, as an offset from the canvas
// centre, where every node of the show is anchored.
Vec2 onCanvas(Vec2 cells) {
  using namespace slot_layout;
  return {cells.x * kCellPx, kWindowCentreOffset.y + cells.y * kCellPx};
}

// The characters breathe a little as they fly; nothing else drives their look.
platform::AnimatorTable flyingLook() {
  platform::AnimatorTable t;
  t.states = {{"Fly", true, 1.0f, std::nullopt, std::nullopt, platform::AnimatorPulse{0.035f, 0.9f}, 0.2f}};
  t.initial = "Fly";
  return t;
}

platform::PrefabRef dustGrain(platform::Resources& resources) {
  const platform::PictureRef picture = resources.load("art/ui/fairy_dust");
  return platform::makePrefab("Dust", [picture](Node& n) {
    auto& image = n.add<ui::UiImage>();
    image.setPicture(picture);
    image.raycastTarget = false;
    ui::place(n, ui::Anchor::Center, {0, 0}, {30, 30});
  });
}

}  // namespace

void buildFairyShow(Node& canvas, SlotMachine& m, const MachineData& data) {
  const auto show = readFairyData(data);
  if (!show) return;
  platform::Services& services = canvas.scene()->services();

  Node& layer = canvas.createChild("FairyShow");
  ui::stretch(layer);
  // Dust first, so it trails behind the characters.
  Node& dust = layer.createChild("Dust");
  ui::stretch(dust);
  const platform::PrefabRef grain = dustGrain(services.resources);

  auto& fairy = layer.add<FairyController>();
  if (!show->sound.empty()) fairy.clipaction.push_back(services.sound.clip(show->sound));
  for (const FairyCharacterData& c : show->characters) {
    Node& points = layer.createChild(c.name + "Path");
    ui::stretch(points);
    for (size_t k = 0; k < c.path.size(); ++k)
      ui::place(points.createChild("Point" + std::to_string(k)), ui::Anchor::Center, onCanvas(c.path[k]), {0, 0});

    Node& body = layer.createChild(c.name);
    ui::place(body, ui::Anchor::Center, onCanvas(c.path.front()), c.size);
    auto& look = body.add<platform::Animator>(flyingLook(), &services.triggers);
    // The picture, drawn facing right, turns to face the way the character flies.
    Node& art = body.createChild("Art");
    ui::stretch(art);
    auto& picture = art.add<ui::UiImage>();
    picture.raycastTarget = false;
    if (auto first = services.resources.loadAll(c.frames); !first.empty())
      picture.setPicture(first.front());
    else
      std::cerr << data.file.filename().string() << ": no frames under \"" << c.frames << "\" for " << c.name << "\n";
    art.add<GifImage>().gifPath = c.frames;
    art.add<FaceTravel>();
    auto& trail = body.add<FlightTrail>();
    trail.layer = &dust;
    trail.grain = grain;

    fairy.animator.push_back(&look);
    fairy.pointObj.push_back(&points);
    fairy.speed.push_back(c.speed);
  }

  m.wildShow = [&fairy](int index) { fairy.WildShow(index); };
  // The end of either side game sends the wizard out.
  if (auto* wheel = canvas.getInChildren<WheelController>()) wheel->wirzadMoveOut = &FairyController::MoveOut;
  if (auto* chests = canvas.getInChildren<BonusController>()) chests->wirzadMoveOut = &FairyController::MoveOut;
}

}  // namespace game
