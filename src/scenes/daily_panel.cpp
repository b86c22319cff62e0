/*
 * Builds the lobby's calendar button and, on a separate canvas, the calendar panel it opens. A
 * helper assembles one tile per place in the week. The main function loads the days, builds the
 * nodes and hands pointers to them to a StartUpController on the panel, together with the rewards
 * and pictures. Layout ends there: the button, claim and close clicks just call that controller,
 * which reaches the screen through the pointers it was given.
 */
#include "scenes/daily_panel.h"

#include <string>

#include "features/daily_reward.h"
#include "features/daily_reward_data.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"
#include "scenes/animations.h"
#include "scenes/widgets.h"

namespace game {

namespace {

namespace ui = platform::ui;
using platform::Node;
using platform::Vec2;

// Canvas pixels, y up. The body holds the row of tiles at its top and, under it, today's
// pictures on the left and the claim on the right.
// The house banner keeps the bottom 102 px, so the body ends above it.
constexpr Vec2 kBody{1120, 560};
// With the canvas centre 360 px up, the body's lower edge is at 360 + 42 - 280 = 122, which leaves
// 20 px above the banner.
constexpr Vec2 kBodyAt{0, 42};
constexpr Vec2 kTile{136, 184};
constexpr float kTileGap = 14;
// The hint ends 118 px below the body's top, so the row starts 10 px under it and ends at 312,
// leaving 248 px for today's part.
constexpr float kTilesTop = -128;
constexpr Vec2 kButton{120, 120};
// The calendar's layout has a week of tiles; the data says what each pays.
constexpr int kTiles = 7;

// A day's tile: the tile art, the light of the current day over it, the reward's name, the
// day's small picture, the "DAY n" caption and the tick of a claimed day.
Node& makeTile(Node& row, int index, const DailyDay* day) {
  ui::UiImage& back = makeImage(row, "Day" + std::to_string(index + 1), "art/daily/tile");
  Node& tile = back.node();
  // Each tile starts one width plus one gap after the last: index 2 sits at 2 * (136 + 14) = 300
  // from the row's left edge.
  ui::place(tile, ui::Anchor::Left, {static_cast<float>(index) * (kTile.x + kTileGap), 0}, kTile);

  // Made before the labels and pictures so that the light lies under them. The names come from the
  // controller's constants, which keeps both sides in step.
  ui::UiImage& lit = makeImage(tile, StartUpController::kTileCurrent, "art/daily/tile_current");
  ui::stretch(lit.node());
  ui::Label& name = makeLabel(tile, StartUpController::kTileName, "", 22, palette::kGold);
  ui::place(name.node(), ui::Anchor::Top, {0, -12}, {kTile.x - 10, 30});
  ui::UiImage& picture = makeImage(tile, "Picture", day ? day->picture : "art/daily/day1");
  picture.preserveAspect = true;
  ui::place(picture.node(), ui::Anchor::Center, {0, 2}, {88, 88});
  ui::Label& caption = makeLabel(tile, StartUpController::kTileCaption, "", 22, palette::kGoldHighlight);
  ui::place(caption.node(), ui::Anchor::Bottom, {0, 10}, {kTile.x - 10, 30});
  ui::UiImage& tick = makeImage(tile, "Tick", "art/daily/tick");
  ui::place(tick.node(), ui::Anchor::Center, {34, 30}, {60, 60});

  // The tick shows the claim; the player cannot flip it.
  auto& toggle = tile.add<ui::Toggle>();
  toggle.checkmark = &tick.node();
  // A toggle that takes no input shows its disabled look, so that look is made equal to the normal
  // one to keep the tile from changing.
  toggle.looks.disabled = toggle.looks.normal;
  toggle.setInteractable(false);
  return tile;
}

}  // namespace

void buildDailyReward(Node& canvas) {
  platform::Services& services = canvas.scene()->services();
  const std::vector<DailyDay> days =
      loadDailyRewards(services.resources.root() / "daily_rewards.json");

  ui::Button& open = makePictureButton(canvas, "DailyButton", "art/daily/calendar_button", kButton);
  ui::place(open.node(), ui::Anchor::TopLeft, {24, -24}, kButton);
  // A child of the button, so it follows the button wherever that is placed.
  ui::UiImage& due = makeImage(open.node(), "DailyDue", "art/daily/due_badge");
  ui::place(due.node(), ui::Anchor::TopRight, {2, 2}, {40, 40});

  Node& layer = makeCanvas(*canvas.scene(), "DailyCanvas");
  Node& panel = layer.createChild("DailyPanel");
  ui::stretch(panel);
  auto& animator = panel.add<platform::Animator>(panelAnimation(false), &services.triggers);

  // First child of the panel: what is added later draws over it.
  makeVeil(panel, "art/ui/backdrop_dim");  // the lobby waits behind the calendar

  ui::UiImage& body = makePanel(panel, "DailyBody");
  ui::place(body.node(), ui::Anchor::Center, kBodyAt, kBody);
  Node& b = body.node();
  ui::Label& title = makeLabel(b, "DailyTitle", "DAILY REWARD", 52, palette::kGold);
  ui::place(title.node(), ui::Anchor::Top, {0, -26}, {640, 64});
  ui::Label& hint = makeLabel(b, "DailyHint", "Come back every day: each day in a row pays more", 22,
                              palette::kLilac);
  hint.setBold(false);
  ui::place(hint.node(), ui::Anchor::Top, {0, -88}, {900, 30});

  auto& controller = panel.add<StartUpController>();
  Node& row = b.createChild("Days");
  // Seven tiles and six gaps: 7 * 136 + 6 * 14 = 1036, which leaves 42 px on either side of the
  // 1120 px body.
  const float rowWidth = kTiles * kTile.x + (kTiles - 1) * kTileGap;
  ui::place(row, ui::Anchor::Top, {0, kTilesTop}, {rowWidth, kTile.y});
  for (int i = 0; i < kTiles; ++i) {
    // The row keeps its seven tiles even when the data has fewer days. With five entries, indexes
    // 5 and 6 get null and makeTile falls back to the first day's art.
    const DailyDay* day = static_cast<size_t>(i) < days.size() ? &days[static_cast<size_t>(i)] : nullptr;
    controller.daysRewards.push_back(&makeTile(row, i, day));
  }
  // The three lists are filled together, so one index means the same day in each of them; keep
  // them in step when adding another.
  for (const DailyDay& day : days) {
    controller.reward.push_back(day.reward);
    controller.days.push_back(services.resources.load(day.picture));
    controller.daysCount.push_back(services.resources.load(day.countPicture));
  }

  // ---- today: the large picture, the day count and the claim ----
  ui::UiImage& picture = makeImage(b, "DayPicture", days.front().picture);
  picture.preserveAspect = true;
  ui::place(picture.node(), ui::Anchor::Bottom, {-370, 26}, {200, 200});
  // The controller gets a pointer to the node's own component, so the image must stay in the panel
  // as long as the controller uses it.
  controller.showDay = &picture;
  ui::UiImage& count = makeImage(b, "DayCount", days.front().countPicture);
  count.preserveAspect = true;
  ui::place(count.node(), ui::Anchor::Bottom, {-110, 130}, {260, 86});
  controller.showDayCount = &count;
  ui::Label& today = makeLabel(b, "DailyTodayLabel", "", 34, palette::kGold);
  ui::place(today.node(), ui::Anchor::Bottom, {-110, 70}, {320, 46});
  controller.rewardLabel = &today;

  ui::Label& coinsCaption = makeLabel(b, "DailyCoinsCaption", "YOUR COINS", 22, palette::kLilac);
  ui::place(coinsCaption.node(), ui::Anchor::Bottom, {330, 180}, {340, 30});
  ui::UiImage& coin = makeImage(b, "DailyCoin", "art/ui/coin");
  ui::place(coin.node(), ui::Anchor::Bottom, {186, 128}, {44, 44});
  ui::Label& balance = makeLabel(b, "DailyBalanceLabel", "", 34, palette::kGold);
  ui::place(balance.node(), ui::Anchor::Bottom, {350, 126}, {270, 48});
  controller.balanceLabel = &balance;

  ui::Button& claim = makeButton(b, "DailyClaimButton", "CLAIM", ButtonArt::Green);
  ui::place(claim.node(), ui::Anchor::Bottom, {330, 28}, {240, 80});
  controller.claimBut = &claim;
  // The caption is a child of the button made by makeButton and is looked up by name; without a
  // "Label" child, claimText is left as it was.
  if (Node* text = claim.node().find("Label")) controller.claimText = text->get<ui::Label>();
  controller.claimClip = services.sound.clip("coin");

  ui::Button& close = makePictureButton(b, "DailyCloseButton", "art/ui/close", {64, 64});
  ui::place(close.node(), ui::Anchor::TopRight, {-14, -14}, {64, 64});

  controller.animator = &animator;
  controller.dueBadge = &due.node();
  // The handlers hold a reference to the component on the panel, not to a local object, so they
  // still work after this function returns. They are added last, once the controller has all its
  // pointers.
  claim.onClick.add([&controller] { controller.Claim(); });
  close.onClick.add([&controller] { controller.ClosePanel(); });
  open.onClick.add([&controller] { controller.OpenPanel(); });
}

}  // namespace game
