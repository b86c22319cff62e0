#include "scenes/wheel_panel.h"

#include <algorithm>
#include <array>
#include <string>

#include "features/wheel_controller.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/ui/button.h"
#include "platform/ui/cache_as_picture.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/prepared_ahead.h"
#include "platform/ui/ui_image.h"
#include "scenes/animations.h"
#include "scenes/widgets.h"
#include "slot/machine_data.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

namespace ui = platform::ui;
using platform::Node;
using platform::Vec2;

// The wheel face and its rim, in canvas pixels. The rim's inner edge sits at 245 px, so the
// face tucks 5 px under it.
constexpr float kFace = 500;
constexpr float kRim = 560;
constexpr Vec2 kWheelAt{-40, -42};  // from the canvas centre, y up
// Prizes above this get the jackpot look; the wheel's draw uses the same bound.
constexpr int32_t kLargePrize = 1000000;
constexpr int32_t kSmallPrize = 500000;

// Turns the labels under it about the wheel's centre: child k to sector k's place, at
// k x (360 div n) degrees, where the pointer reads it when the wheel stands at -k x that.
class SectorRing : public platform::Component {
 protected:
  void lateUpdate(float) override {
    Node& n = node();
    if (n.childCount() == 0) return;
    const int step = 360 / static_cast<int>(n.childCount());
    for (size_t k = 0; k < n.childCount(); ++k)
      n.child(k)->setLocalEuler({0, 0, static_cast<float>(static_cast<int>(k) * step)});
  }
};

// Keeps the veil over the whole screen while the panel around it pops in scaled: it undoes
// its parent's scale, so it only fades in, and is drawn at the one size its picture was made.
class Unscaled : public platform::Component {
 protected:
  void lateUpdate(float) override {
    const Node* parent = node().parent();
    if (!parent) return;
    const platform::Vec3 s = parent->localScale();
    node().setLocalScale({s.x != 0 ? 1 / s.x : 1, s.y != 0 ? 1 / s.y : 1, 1});
  }
};

// A sector label: a node over the whole face (turned by SectorRing) whose text sits near the rim.
platform::PrefabRef rewardTemplate(float fontSize) {
  return platform::makePrefab("Reward", [fontSize](Node& n) {
    ui::stretch(n);
    ui::Label& text = makeLabel(n, "Text", "", fontSize);
    ui::place(text.node(), ui::Anchor::Top, {0, -46}, {150, 48});
    n.setActive(false);  // the wheel activates one per sector
  });
}

// A gold spoke from the rim (where its stud sits) to the centre along `degrees`.
void spoke(Node& parent, float degrees) {
  Node& turn = parent.createChild("Spoke");
  ui::stretch(turn);
  turn.setLocalEuler({0, 0, degrees});
  ui::UiImage& bar = makeImage(turn, "Bar", "art/ui/wheel_spoke");
  ui::place(bar.node(), ui::Anchor::Top, {0, 0}, {12, kFace / 2 - 40});
}

std::unique_ptr<platform::AudioSource> loopOf(platform::SoundService& sound, const MachineData& d,
                                              const char* role) {
  auto it = d.sounds.find(role);
  if (it == d.sounds.end() || it->second.empty()) return nullptr;
  auto s = sound.createSource();
  s->setClip(sound.clip(it->second.front()));
  s->setLoop(true);
  return s;
}

}  // namespace

void buildWheelPanel(Node& canvas, SlotMachine& m, PayTable& table, const MachineData& data) {
  if (data.bonusGame != BonusGame::Wheel || data.wheel.empty()) return;
  platform::Services& services = canvas.scene()->services();
  const auto n = static_cast<int>(data.wheel.size());
  const float step = static_cast<float>(360 / n);

  Node& panel = canvas.createChild("WheelPanel");
  ui::stretch(panel);
  auto& animator = panel.add<platform::Animator>(panelAnimation(false), &services.triggers);
  // Its pictures are large: made once bonus symbols have landed (the wheel opens two seconds
  // later) and held while it shows.
  panel.add<ui::PreparedAhead>().whenSoon([&m, &animator] { return m.inBonus || animator.currentState() != "Hidden"; });

  // A dark veil over the reels, which stay in the world behind the canvas.
  makeVeil(panel).node().add<Unscaled>();

  ui::UiImage& glow = makeImage(panel, "Glow", "art/ui/wheel_glow");
  ui::place(glow.node(), ui::Anchor::Center, kWheelAt, {kRim + 260, kRim + 260});

  ui::Label& title = makeLabel(panel, "WheelTitle", "BONUS WHEEL", 58, palette::kGold);
  ui::place(title.node(), ui::Anchor::Top, {kWheelAt.x, -12}, {700, 74});

  // ---- the turning wheel: coloured faces, gold spokes, prize labels ----
  Node& wheel = panel.createChild("Wheel");
  wheel.add<ui::CacheAsPicture>();  // composed once, turned as one picture
  ui::place(wheel, ui::Anchor::Center, kWheelAt, {kFace, kFace});
  Node& faces = wheel.createChild("Sectors");
  ui::stretch(faces);
  const WheelColours& colours = data.wheelColours;
  int smalls = 0;  // small faces alternate among themselves, whatever lies between
  for (int k = 0; k < n; ++k) {
    const int32_t reward = data.wheel[static_cast<size_t>(k)].Reward;
    ui::UiImage& face = makeImage(faces, "Sector" + std::to_string(k), "art/ui/wheel_disc");
    ui::stretch(face.node());
    face.color = reward > kLargePrize   ? colours.large
                 : reward > kSmallPrize ? colours.middle
                 : smalls++ % 2 == 0    ? colours.small1
                                        : colours.small2;
    // The wipe runs clockwise from twelve o'clock; turned half a sector further, it centres
    // on sector k's place.
    face.fillMethod = platform::FillMethod::Radial360;
    face.fillAmount = 1.0f / static_cast<float>(n);
    face.node().setLocalEuler({0, 0, static_cast<float>(k) * step + step / 2});
  }
  Node& spokes = wheel.createChild("Spokes");
  ui::stretch(spokes);
  for (int k = 0; k < n; ++k) spoke(spokes, static_cast<float>(k) * step + step / 2);
  Node& rewards = wheel.createChild("Rewards");
  ui::stretch(rewards);
  rewards.add<SectorRing>();
  const float fontSize = n <= 8 ? 40.0f : n <= 10 ? 34.0f : 28.0f;
  Node& item = rewards.instantiate(rewardTemplate(fontSize));

  // ---- what stands still over it: rim, hub, pointer ----
  ui::UiImage& rim = makeImage(panel, "Rim", "art/ui/wheel_rim");
  ui::place(rim.node(), ui::Anchor::Center, kWheelAt, {kRim, kRim});
  ui::UiImage& hub = makeImage(panel, "Hub", "art/ui/wheel_hub");
  ui::place(hub.node(), ui::Anchor::Center, kWheelAt, {104, 104});
  ui::UiImage& pointer = makeImage(panel, "Pointer", "art/ui/wheel_pointer");
  ui::place(pointer.node(), ui::Anchor::Center, {kWheelAt.x, kWheelAt.y + kFace / 2 + 10}, {66, 88});

  // ---- the side: the top prize and the spin button ----
  const auto top = std::max_element(data.wheel.begin(), data.wheel.end(),
                                    [](const WheelReward& a, const WheelReward& b) { return a.Reward < b.Reward; });
  ui::UiImage& prize = makePanel(panel, "TopPrizePanel");
  ui::place(prize.node(), ui::Anchor::Left, {60, 40}, {250, 210});
  ui::Label& caption = makeLabel(prize.node(), "TopPrizeCaption", "TOP PRIZE", 24, palette::kLilac);
  ui::place(caption.node(), ui::Anchor::Top, {0, -30}, {220, 32});
  ui::UiImage& coin = makeImage(prize.node(), "TopPrizeCoin", "art/ui/coin");
  ui::place(coin.node(), ui::Anchor::Center, {0, 4}, {56, 56});
  ui::Label& value = makeLabel(prize.node(), "TopPrizeLabel", platform::formatGrouped(top->Reward), 32, palette::kGold);
  ui::place(value.node(), ui::Anchor::Bottom, {0, 30}, {220, 44});

  ui::Label& hint = makeLabel(panel, "WheelHint", "ONE SPIN, ONE PRIZE", 24, palette::kLilac);
  ui::place(hint.node(), ui::Anchor::Right, {-56, 76}, {300, 34});
  ui::Button& spin = makeButton(panel, "WheelSpinButton", "SPIN", ButtonArt::Green);
  ui::place(spin.node(), ui::Anchor::Right, {-86, 10}, {240, 80});

  auto& controller = panel.add<WheelController>();
  controller.wheelRewards = data.wheel;
  controller.animator = &animator;
  controller.wheelObj = &wheel;
  controller.itemReward = &item;
  controller.spinBut = &spin;
  controller.audioSource = loopOf(services.sound, data, "wheelMusic");
  controller.fxSouce = loopOf(services.sound, data, "wheelSpin");
  if (auto it = data.sounds.find("wheelTick"); it != data.sounds.end() && !it->second.empty())
    controller.tickClip = services.sound.clip(it->second.front());
  spin.onClick.add([&controller] { controller.Wheel(); });

  for (auto& b : table.settingBonus)
    if (b.tyleStyle == TyleStyle::Bonus) {
      b.bonusObj = &panel;
      break;
    }
  m.openBonus = [](Node&) {
    if (WheelController::Instance) WheelController::Instance->OpenWheel();
  };
}

}  // namespace game
