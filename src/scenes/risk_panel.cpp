#include "scenes/risk_panel.h"

#include <array>
#include <cstdlib>
#include <string>

#include "features/poker_controller.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/ui/button.h"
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

// The table in canvas pixels from the centre, y up. A card is drawn 150 x 210 as it leaves
// the deck, 1.2 times that when it is turned in the middle (the controller's own place) and
// half of it in the history row.
constexpr Vec2 kCardPx{150, 210};
constexpr Vec2 kDeckAt{-255, 40};
constexpr float kHistoryScale = 0.5f;
constexpr Vec2 kHistoryAt{0, -255};
constexpr float kHistoryStep = 96;
constexpr float kColumnX = 400;  // the guesses' column
constexpr Vec2 kStakeAt{-470, 70};

// The felt's colour when a machine names none.
constexpr platform::Color kFelt{0.42f, 0.12f, 0.32f, 1};

platform::Color feltColour(const MachineData& data) {
  auto table = data.raw.find("riskTable");
  if (table == data.raw.end()) return kFelt;
  auto felt = table->find("felt");
  const std::string hex = felt != table->end() && felt->is_string() ? felt->get<std::string>() : "";
  char* end = nullptr;
  const unsigned long rgb = hex.size() == 7 && hex[0] == '#' ? std::strtoul(hex.c_str() + 1, &end, 16) : 0;
  if (!end || *end != '\0')
    throw MachineDataError(data.file.filename().string() + ": \"riskTable\" needs a \"felt\" colour as \"#rrggbb\"");
  return {static_cast<float>((rgb >> 16) & 0xff) / 255, static_cast<float>((rgb >> 8) & 0xff) / 255,
          static_cast<float>(rgb & 0xff) / 255, 1};
}

platform::ClipRef clipOf(platform::SoundService& sound, const MachineData& d, const char* role) {
  auto it = d.sounds.find(role);
  if (it == d.sounds.end() || it->second.empty()) return nullptr;
  return sound.clip(it->second.front());
}

// A dealt card: the face on a child, which the card's turn narrows.
platform::PrefabRef cardTemplate() {
  return platform::makePrefab("Card", [](Node& n) {
    ui::place(n, ui::Anchor::Center, {0, 0}, kCardPx);
    Node& face = n.createChild("Face");
    ui::stretch(face);
    auto& image = face.add<ui::UiImage>();
    image.raycastTarget = false;
    n.add<ItemPoker>().image = &image;
  });
}

ui::Label& caption(Node& parent, std::string name, std::string_view text, Vec2 at, float width, float size = 22) {
  ui::Label& l = makeLabel(parent, std::move(name), text, size, palette::kLilac);
  ui::place(l.node(), ui::Anchor::Center, at, {width, 30});
  return l;
}

struct Guess {
  const char* button;
  const char* type;
};

// Lists drawn without a title's frame before they are given back, and a few more.
constexpr int kTitleLists = 40;

}  // namespace

void buildRiskPanel(Node& canvas, SlotMachine& m, PayTable& table, const MachineData& data) {
  platform::Services& services = canvas.scene()->services();
  Node& panel = canvas.createChild("RiskPanel");
  ui::stretch(panel);
  panel.add<platform::Animator>(panelAnimation(false), &services.triggers);
  // Its felt, rim and cards are large: held while there is a win to gamble and the table can
  // be opened (between spins), or while it is open; not through a big win, a bonus, free
  // spins or a machine that has not won. A title that has just played (the big win's, the
  // jackpot's) is held for a few lists after its last frame, so the table waits that long
  // rather than being made beside it; it is asked once for each list drawn.
  auto openable = std::make_shared<int>(0);
  panel.add<ui::PreparedAhead>().whenSoon([&m, openable] {
    if (m.inRisk) return true;
    *openable = m.lastWin > 0 && !m.RiskRefusal() ? *openable + 1 : 0;
    return *openable > kTitleLists;
  });

  // The veil keeps the reels out of sight and takes the clicks meant for the machine.
  makeVeil(panel);
  ui::UiImage& felt = makeImage(panel, "Felt", "CardTable/felt");
  ui::stretch(felt.node());
  felt.color = feltColour(data);
  ui::stretch(makeImage(panel, "Rim", "CardTable/rim").node());

  ui::Label& title = makeLabel(panel, "RiskTitle", "DOUBLE UP", 56, palette::kGold);
  ui::place(title.node(), ui::Anchor::Top, {0, -26}, {700, 66});
  ui::Label& hint = makeLabel(panel, "RiskHint", "GUESS THE NEXT CARD: ITS COLOUR OR ITS SUIT", 20, palette::kLilac);
  ui::place(hint.node(), ui::Anchor::Top, {0, -92}, {800, 28});

  // ---- the left: what is at stake, and the way out ----
  ui::UiImage& stakePanel = makePanel(panel, "RiskStakePanel");
  ui::place(stakePanel.node(), ui::Anchor::Center, kStakeAt, {250, 200});
  caption(stakePanel.node(), "RiskStakeCaption", "AT STAKE", {0, 60}, 220, 24);
  ui::UiImage& coin = makeImage(stakePanel.node(), "RiskStakeCoin", "art/ui/coin");
  ui::place(coin.node(), ui::Anchor::Center, {0, 12}, {48, 48});
  ui::Label& amount = makeLabel(stakePanel.node(), "RiskAmountLabel", "0", 32, palette::kGold);
  ui::place(amount.node(), ui::Anchor::Center, {0, -46}, {184, 42});  // inside the gold trim
  amount.node().add<platform::Animator>(popAnimation(), &services.triggers);
  ui::Button& collect = makeButton(panel, "RiskCollectButton", "COLLECT", ButtonArt::Green);
  ui::place(collect.node(), ui::Anchor::Center, {kStakeAt.x, -105}, {240, 80});

  // ---- the right: the six guesses ----
  caption(panel, "RiskColourCaption", "COLOUR PAYS x2", {kColumnX, 160}, 360);
  ui::Button& red = makeButton(panel, "RiskRedButton", "RED", ButtonArt::Red);
  ui::place(red.node(), ui::Anchor::Center, {kColumnX - 90, 100}, {170, 72});
  ui::Button& black = makeButton(panel, "RiskBlackButton", "BLACK", ButtonArt::Black);
  ui::place(black.node(), ui::Anchor::Center, {kColumnX + 90, 100}, {170, 72});
  caption(panel, "RiskSuitCaption", "SUIT PAYS x4", {kColumnX, 26}, 360);
  std::vector<std::pair<ui::Button*, const char*>> guesses{{&red, "red"}, {&black, "black"}};
  const std::array<Guess, 4> suits{{{"RiskDiamondsButton", "diamonds"},
                                    {"RiskHeartsButton", "hearts"},
                                    {"RiskSpadeButton", "spade"},
                                    {"RiskClubsButton", "clubs"}}};
  for (size_t i = 0; i < suits.size(); ++i) {
    ui::Button& b = makePictureButton(panel, suits[i].button, std::string("CardTable/") + suits[i].type, {88, 88});
    ui::place(b.node(), ui::Anchor::Center, {kColumnX + (static_cast<float>(i) - 1.5f) * 92, -42}, {88, 88});
    guesses.emplace_back(&b, suits[i].type);
  }

  // ---- the middle: the dealing place, the history row and the deck ----
  ui::UiImage& spot = makeImage(panel, "RiskDealSpot", "CardTable/slot");
  ui::place(spot.node(), ui::Anchor::Center, {0, 0}, {kCardPx.x * 1.2f, kCardPx.y * 1.2f});
  caption(panel, "RiskHistoryCaption", "LAST CARDS", {-2.5f * kHistoryStep - 120, kHistoryAt.y}, 170, 20);
  Node& endPos = panel.createChild("RiskHistory");
  ui::place(endPos, ui::Anchor::Center, kHistoryAt, kCardPx);
  endPos.setLocalScale({kHistoryScale, kHistoryScale, 1});
  for (int i = 0; i < 5; ++i) {
    ui::UiImage& slot = makeImage(endPos, "Slot" + std::to_string(i), "CardTable/slot");
    ui::place(slot.node(), ui::Anchor::Center, {(static_cast<float>(i) - 2) * kHistoryStep / kHistoryScale, 0},
              kCardPx);
  }
  for (int i = 2; i >= 0; --i) {  // a short pile under the dealing card
    ui::UiImage& back = makeImage(panel, "RiskDeck" + std::to_string(i), "Cards/FaceDown");
    ui::place(back.node(), ui::Anchor::Center, {kDeckAt.x - 3.0f * static_cast<float>(i), kDeckAt.y - 3.0f * static_cast<float>(i)},
              kCardPx);
  }
  Node& startPos = panel.createChild("RiskDealt");
  ui::place(startPos, ui::Anchor::Center, kDeckAt, kCardPx);

  auto& controller = panel.add<PokerController>();
  controller.startPos = &startPos;
  controller.endPos = &endPos;
  controller.itemPoker = cardTemplate();
  controller.audioClips = {clipOf(services.sound, data, "riskWin"), clipOf(services.sound, data, "riskLose")};
  controller.dealClip = clipOf(services.sound, data, "riskDeal");
  controller.amountLabel = &amount;
  controller.amountFontSize = amount.fontSize;
  controller.collectButton = &collect;
  collect.onClick.add([&controller] { controller.Close(); });
  for (auto& [button, type] : guesses) {
    controller.betButtons.push_back(button);
    button->onClick.add([&controller, t = std::string(type)] { controller.BetPoker(t); });
  }

  for (SettingBonus& b : table.settingBonus)
    if (b.tyleStyle == TyleStyle::Wild) {
      b.bonusObj = &panel;
      break;
    }
  m.openRisk = [&controller] { controller.OnOpen(); };
  m.leaveRisk = [&controller] { controller.Leave(); };
}

}  // namespace game
