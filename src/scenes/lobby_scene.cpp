#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_image.h"
#include "scenes/daily_panel.h"
#include "scenes/fortune_panel.h"
#include "scenes/machines.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"
#include "shell/ads/scene_ads.h"
#include "shell/load_resources.h"
#include "shell/lobby_manager.h"
#include "shell/snap_scroll.h"
#include "shell/snap_scroll_keys.h"
#include "slot/machine_data.h"
#include "slot/machine_list.h"

namespace game {

namespace ui = platform::ui;

namespace {

// The named operations the first three cards are bound to; the cards past them open their
// place through LoadPlace.
constexpr std::array<void (LobbyManager::*)(), 3> kNamedLoads{&LobbyManager::LoadGame1, &LobbyManager::LoadGame2,
                                                             &LobbyManager::LoadGame3};

// The lobby shows the cards a little smaller than their art.
constexpr platform::Vec2 kCardSize{282, 376};
constexpr float kCardGap = 54;
// The list's strip is a little taller than a card, which grows a little when chosen.
constexpr float kListHeight = 400;
// The size the list shrinks the other cards to.
constexpr float kRestScale = 0.84f;

ui::Button& makeCard(platform::Node& row, const MachineData& machine, LobbyManager& manager) {
  const int place = machine.lobby.place;
  ui::UiImage& image = makeImage(row, "Machine" + std::to_string(place) + "Button", machine.lobby.card);
  image.raycastTarget = true;
  platform::Node& n = image.node();

  auto& button = n.add<ui::Button>();
  // The cards have one picture, so the looks are tints: a little dim at rest, so that
  // hovering can brighten them.
  button.looks.normal = {0.9f, 0.9f, 0.9f, 1};
  button.looks.hover = {1, 1, 1, 1};
  button.looks.pressed = {0.72f, 0.72f, 0.72f, 1};
  button.looks.disabled = {0.5f, 0.5f, 0.5f, 0.6f};

  ui::Label& name = makeLabel(n, "Name", machine.title, 24, palette::kGold);
  ui::RectTransform& plate = ui::rectOf(name.node());
  plate.anchorMin = kCardPlateMin;
  plate.anchorMax = kCardPlateMax;
  plate.sizeDelta = {-12, -6};

  addClickSound(button);
  LobbyManager* target = &manager;
  if (place <= static_cast<int>(kNamedLoads.size()))
    button.onClick.add([target, open = kNamedLoads[static_cast<size_t>(place - 1)]] { (target->*open)(); });
  else
    button.onClick.add([target, place] { target->LoadPlace(place); });
  return button;
}

// The cards in a snapping horizontal list across the lobby: the chosen card sits in the
// middle, full size, with its neighbours smaller beside it. Dragging (mouse or touch), the
// wheel or the arrow keys move it one card at a time, so any number of machines fits.
void buildMachineList(platform::Node& canvas, const std::vector<MachineData>& machines, LobbyManager& manager) {
  platform::Node& list = canvas.createChild("Machines");
  ui::place(list, ui::Anchor::Center, {0, -6}, {ui::Canvas::kDesignSize.x, kListHeight});
  auto& scroll = list.add<ui::ScrollView>();
  platform::Node& cards = list.createChild("Cards");
  ui::place(cards, ui::Anchor::Center, {0, 0}, kCardSize);
  scroll.content = &cards;
  platform::Node& centre = list.createChild("Centre");
  ui::place(centre, ui::Anchor::Center, {0, 0}, kCardSize);

  auto& snap = list.add<SnapScroll>();
  snap.styleList = SnapScroll::StyleList::Horizontal;
  snap.spacing = static_cast<int>(kCardGap);
  snap.centerFrame = &centre;
  std::vector<platform::Node*> made;
  for (const MachineData& machine : machines) {
    ui::Button& button = makeCard(cards, machine, manager);
    ui::place(button.node(), ui::Anchor::Center, {0, 0}, kCardSize);
    made.push_back(&button.node());
  }
  snap.itemSpawn = made.front();
  snap.SpawnData(static_cast<int>(made.size()));
  for (platform::Node* card : made) snap.addItem(*card);
  // The lobby opens on the middle card, the others at their resting size beside it.
  const int middle = static_cast<int>(made.size()) / 2;
  cards.setLocalPosition({-static_cast<float>(snap.bttnDistance * middle), 0, 0});
  for (platform::Node* card : made)
    if (card != made[static_cast<size_t>(middle)]) card->setLocalScale({kRestScale, kRestScale, 1});
  scroll.wheelStep = static_cast<float>(snap.bttnDistance);
  list.add<SnapScrollKeys>().list = &snap;
}

}  // namespace

void buildLobbyScene(platform::Scene& scene) {
  const std::vector<MachineData> machines = loadMachineList(scene.services().resources.root());
  LobbyManager& manager = scene.root().createChild("LobbyManager").add<LobbyManager>();
  for (const MachineData& m : machines) manager.machines.push_back(m.scene);

  auto& preload = scene.root().createChild("LoadResources").add<LoadResources>();
  preload.resourcePath.push_back("art/ui");
  for (const MachineData& m : machines) preload.resourcePath.push_back(m.lobby.artFolder);

  platform::Node& canvas = makeCanvas(scene);
  ui::stretch(makeImage(canvas, "Background", "art/ui/lobby_background").node());

  ui::UiImage& logo = makeImage(canvas, "Logo", "art/ui/logo");
  logo.preserveAspect = true;
  ui::place(logo.node(), ui::Anchor::Top, {0, -6}, {384, 168});

  buildMachineList(canvas, machines, manager);

  ui::Label& hint = makeLabel(canvas, "Hint", "Pick a machine to play  \xC2\xB7  Esc to leave", 24,
                              palette::kLilac);
  hint.setBold(false);
  ui::place(hint.node(), ui::Anchor::Bottom, {0, 106}, {900, 36});

  buildDailyReward(canvas);
  buildFortune(canvas);
  buildLobbyAds(canvas);
}

}  // namespace game
