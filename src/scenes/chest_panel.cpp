#include "scenes/chest_panel.h"

#include <string>

#include "features/bonus_controller.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/animations.h"
#include "scenes/widgets.h"
#include "platform/scene/prefab.h"
#include "platform/media/resources.h"
#include "shell/coin_fly.h"
#include "shell/gif_image.h"
#include "slot/machine_data.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

namespace ui = platform::ui;
using platform::Node;
using platform::Vec2;

// One chest's place: its light and name plate (chest_spot), the chest over the top of it.
constexpr Vec2 kChestSize{220, 300};
constexpr Vec2 kChestArt{210, 210};
constexpr float kChestStep = 236;
constexpr float kRowY = 10;  // from the canvas centre, y up
constexpr Vec2 kBoard{1236, 420};
// The plate at the foot of chest_spot, where the prize shows.
constexpr Vec2 kPlate{188, 48};
constexpr float kPlateY = 14;  // from the chest's bottom edge
constexpr float kCoinSeconds = 1.2f;
// The running total's well at the foot of the panel and its value on the right.
constexpr Vec2 kTotal{460, 92};
constexpr float kTotalY = 40;
constexpr Vec2 kTotalValue{250, 48};
constexpr float kTotalInset = 34;

// Plays a folder of frames on a picture; the first frame shows until it starts.
GifImage& playFrames(ui::UiImage& image, const std::string& folder, float step) {
  auto& frames = image.node().add<GifImage>();
  frames.gifPath = folder;
  frames.timeWait = step;
  return frames;
}

// A chest as the controller reads it: the button on the node, child 0 closed, child 1 opened
// with the prize (child 0) and the empty marker (child 1).
void chest(Node& row, int i, const ChestData& data) {
  ui::UiImage& spot = makeImage(row, "Chest" + std::to_string(i), "art/ui/chest_spot");
  ui::place(spot.node(), ui::Anchor::Center, {static_cast<float>(i - 2) * kChestStep, 0}, kChestSize);
  spot.raycastTarget = true;
  auto& button = spot.node().add<ui::Button>();
  // An opened chest keeps its light: only the pointer's press shows on it.
  button.looks.disabled = button.looks.normal;

  ui::UiImage& closed = makeImage(spot.node(), "Closed", "Chest/Closed/frame00");
  ui::place(closed.node(), ui::Anchor::Top, {0, 0}, kChestArt);
  playFrames(closed, "Chest/Closed", 0.08f);

  ui::UiImage& opened = makeImage(spot.node(), "Opened", "Chest/Have/frame00");
  opened.node().setActive(false);
  ui::place(opened.node(), ui::Anchor::Top, {0, 0}, kChestArt);
  // The lid opens once; the glow over the coins goes on beating.
  playFrames(opened, "Chest/Have", 0.05f).from = 8;

  const Vec2 plateAt{0, kPlateY - (kChestSize.y - kChestArt.y)};
  ui::Label& prize = makeLabel(opened.node(), "Prize", "", 30, palette::kGold);
  ui::place(prize.node(), ui::Anchor::Bottom, plateAt, kPlate);
  ui::Label& empty = makeLabel(opened.node(), "Empty", data.emptyText, 26, palette::kLilac);
  ui::place(empty.node(), ui::Anchor::Bottom, plateAt, kPlate);
  empty.node().setActive(false);
}

}  // namespace

void buildChestPanel(Node& canvas, SlotMachine& m, PayTable& table, const MachineData& data) {
  if (data.bonusGame != BonusGame::Chest || !data.chest) return;
  const ChestData& chestData = *data.chest;
  platform::Services& services = canvas.scene()->services();

  Node& panel = canvas.createChild("ChestPanel");
  ui::stretch(panel);
  auto& animator = panel.add<platform::Animator>(panelAnimation(false), &services.triggers);

  // A dark veil over the reels, which stay in the world behind the canvas; it also keeps
  // the pointer off the machine.
  makeVeil(panel);
  // The chests stand on a board that covers the reel window.
  ui::UiImage& board = makePanel(panel, "ChestBoard");
  ui::place(board.node(), ui::Anchor::Center, {0, kRowY}, kBoard);

  ui::Label& title = makeLabel(panel, "ChestTitle", chestData.title, 58, palette::kGold);
  ui::place(title.node(), ui::Anchor::Top, {0, -22}, {1000, 74});
  ui::Label& hint = makeLabel(panel, "ChestHint", chestData.hint, 24, palette::kLilac);
  ui::place(hint.node(), ui::Anchor::Top, {0, -98}, {1000, 34});

  Node& row = panel.createChild("Chests");
  ui::place(row, ui::Anchor::Center, {0, kRowY}, {kChestCount * kChestStep, kChestSize.y});
  for (int i = 0; i < kChestCount; ++i) chest(row, i, chestData);

  // The prizes found so far, while the machine's own win well is hidden.
  ui::UiImage& well = makePanel(panel, "ChestTotal");
  ui::place(well.node(), ui::Anchor::Bottom, {0, kTotalY}, kTotal);
  ui::Label& caption = makeLabel(well.node(), "ChestTotalCaption", chestData.totalText, 20, palette::kLilac);
  ui::place(caption.node(), ui::Anchor::Left, {kTotalInset, 0}, {150, 30});
  caption.hAlign = platform::HAlign::Left;
  ui::Label& total = makeLabel(well.node(), "ChestTotalLabel", "0", 34, palette::kGold);
  ui::place(total.node(), ui::Anchor::Right, {-kTotalInset, 0}, kTotalValue);
  total.hAlign = platform::HAlign::Right;

  // Each prize flies to the total as coins, over everything else on the panel.
  Node& coins = panel.createChild("ChestCoins");
  ui::stretch(coins);
  auto& fly = coins.add<CoinFly>();
  Node& coinsEnd = coins.createChild("CoinEnd");
  // On the total's value. Coins fly between world positions, which are offsets from the
  // canvas centre for nodes placed from it.
  ui::place(coinsEnd, ui::Anchor::Center,
            {kTotal.x / 2 - kTotalInset - kTotalValue.x / 2, kTotalY + kTotal.y / 2 - 360}, {10, 10});
  fly.endPos = &coinsEnd;
  const platform::PictureRef coin = services.resources.load("art/ui/coin");
  fly.objFly = platform::makePrefab("ChestCoin", [coin](Node& n) {
    auto& image = n.add<ui::UiImage>();
    image.setPicture(coin);
    image.raycastTarget = false;
    ui::place(n, ui::Anchor::Center, {0, 0}, {36, 36});
  });

  auto& controller = panel.add<BonusController>();
  controller.itemBonus = row.child(0);
  controller.rules = chestData.rules;
  controller.animator = &animator;
  controller.totalLabel = &total;
  controller.prizeEffect = [&fly](Node& chest) {
    fly.startPos = &chest;
    fly.RunAnim(kCoinSeconds);
  };
  if (auto it = data.sounds.find("chest"); it != data.sounds.end())
    for (const std::string& clip : it->second) controller.clipTreasure.push_back(services.sound.clip(clip));

  for (auto& b : table.settingBonus)
    if (b.tyleStyle == TyleStyle::Bonus) {
      b.bonusObj = &panel;
      break;
    }
  // Shown, the panel starts a new game.
  m.openBonus = [](Node& shown) {
    if (auto* c = shown.get<BonusController>()) c->UpdateData();
    platform::fireTrigger(&shown, "Show");
  };
}

}  // namespace game
