#include "scenes/slot_scene.h"

#include <cmath>
#include <memory>
#include <tuple>

#include "platform/ui/input.h"
#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/scene/trigger_log.h"
#include "evaluation/highlight_line.h"
#include "online/jackpot_answer.h"
#include "online/jackpot_dump.h"
#include "platform/ui/button.h"
#include "platform/ui/line_renderer.h"
#include "platform/ui/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/world_clip.h"
#include "scenes/animations.h"
#include "scenes/cell_effects.h"
#include "scenes/chest_panel.h"
#include "scenes/effects_layer.h"
#include "scenes/fairy_show.h"
#include "scenes/feature_panels.h"
#include "scenes/level_bar.h"
#include "scenes/pay_table_panel.h"
#include "scenes/payline_board.h"
#include "scenes/ranking_panel.h"
#include "scenes/risk_panel.h"
#include "scenes/slot_layout.h"
#include "scenes/wheel_panel.h"
#include "scenes/widgets.h"
#include "shell/ads/scene_ads.h"
#include "shell/gif_image.h"
#include "shell/text_fit.h"
#include "slot/machine_data.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"
#include "slot/tile.h"

namespace game {

namespace {

namespace ui = platform::ui;
using platform::Node;
using platform::Vec2;
using platform::Vec3;

using namespace slot_layout;

// Keys the machine on the keyboard: Space spins, as the spin button's click does.
class SpinKey : public platform::Component {
 public:
  SlotMachine* machine = nullptr;

 protected:
  void update(float) override {
    if (!services().input.keyDown(platform::Key::Space) || !machine || !machine->butSpin) return;
    // A panel over the machine (pay table, leaderboard) hides it; the key waits as the button does.
    if (machine->mainGame && !machine->mainGame->visible()) return;
    if (auto* b = machine->butSpin->get<ui::Button>(); b && b->interactable() && machine->butSpin->activeInHierarchy())
      machine->DoSpin();
  }
};

platform::PrefabRef tileTemplate() {
  return platform::makePrefab("Tile", [](Node& n) {
    auto& shape = n.createChild("Shape").add<ui::SpriteRenderer>();
    shape.size = {1, 1};
    Node& choice = n.createChild("Choice");
    auto& chosen = choice.add<ui::SpriteRenderer>();
    chosen.size = {1.08f, 1.08f};
    n.add<Tile>();
  });
}

// A golden column over a reel that is about to land late.
platform::PrefabRef anticipationTemplate() {
  return platform::makePrefab("Anticipation", [](Node& n) {
    auto& glow = n.add<ui::SpriteRenderer>();
    glow.size = {kCell / kSymbolScale * 0.98f, 3 * kCell / kSymbolScale};
    glow.color = {1.0f, 0.82f, 0.3f, 0.28f};
    glow.sortingOrder = 5;
  });
}

// The payline drawer: a segment from the left marker to the first reel, one between each two
// reels and one from the last reel to the right marker, over the symbols. `ends` are the
// markers' places, which the drawer gets in world units from the window's centre.
platform::PrefabRef highlightTemplate(const PaylineEnds& ends, Vec3 windowCentre) {
  auto world = [windowCentre](const std::vector<Vec2>& px) {
    std::vector<Vec3> out;
    for (Vec2 p : px) out.push_back(windowCentre + Vec3{p.x / kPixelsPerUnit, p.y / kPixelsPerUnit, 0});
    return out;
  };
  return platform::makePrefab("HighlightLine", [left = world(ends.left), right = world(ends.right)](Node& n) {
    for (int j = 0; j < 6; ++j) {
      auto& segment = n.createChild("Segment" + std::to_string(j + 1)).add<ui::LineRenderer>();
      segment.sortingOrder = 20;
      segment.setEnabled(false);  // drawn only when a line is shown
    }
    auto& line = n.add<HighlightLine>();
    line.leftEnds = left;
    line.rightEnds = right;
  });
}

std::unique_ptr<platform::AudioSource> source(platform::SoundService& sound,
                                              const MachineData& d, const char* role) {
  auto it = d.sounds.find(role);
  if (it == d.sounds.end() || it->second.empty()) return nullptr;
  auto s = sound.createSource();
  s->setClip(sound.clip(it->second.front()));
  return s;
}

std::vector<platform::ClipRef> clips(platform::SoundService& sound, const MachineData& d,
                                     const char* role) {
  std::vector<platform::ClipRef> out;
  if (auto it = d.sounds.find(role); it != d.sounds.end())
    for (auto& name : it->second) out.push_back(sound.clip(name));
  return out;
}

// One of the bars' dark wells: a small caption on the left, the value on the right in all the
// room the caption leaves, where it shrinks to fit. `at` is the well's bottom-left corner in
// its bar.
ui::Label& valueWell(Node& parent, const std::string& name, const char* caption, Vec2 at,
                     Vec2 size = {300, 52}) {
  constexpr float kInset = 18, kGap = 10;
  Node& well = parent.createChild(name + "Well");
  ui::place(well, ui::Anchor::BottomLeft, at, size);
  ui::Label& title = makeLabel(well, name + "Caption", caption, 15, palette::kLilac);
  const float captionWidth = std::ceil(measureBlock(title.runs(), title.fontSize, 0, well.scene()->services().text).x);
  ui::place(title.node(), ui::Anchor::Left, {kInset, 0}, {captionWidth, 30});
  title.hAlign = platform::HAlign::Left;
  ui::Label& value = makeLabel(well, name, "0", 26);
  const float valueLeft = kInset + captionWidth + kGap;
  ui::place(value.node(), ui::Anchor::Right, {-kInset, 0}, {size.x - valueLeft - kInset, 40});
  value.hAlign = platform::HAlign::Right;
  return value;
}

// A value with a minus and a plus button either side, locked while the reels roll.
struct StepperSpec {
  const char* label;
  const char* caption;
  float x;
  const char* minusName;
  const char* plusName;
  void (SlotMachine::*minus)();
  void (SlotMachine::*plus)();
};

ui::Label& stepper(Node& bar, SlotMachine& m, const StepperSpec& s) {
  Node& block = bar.createChild(std::string(s.label) + "Block");
  ui::place(block, ui::Anchor::BottomLeft, {s.x, 20}, {220, 100});
  ui::Label& caption = makeLabel(block, std::string(s.label) + "Caption", s.caption, 15, palette::kLilac);
  ui::place(caption.node(), ui::Anchor::Top, {0, -4}, {220, 22});
  ui::Label& value = makeLabel(block, s.label, "0", 28);
  ui::place(value.node(), ui::Anchor::Bottom, {0, 14}, {120, 44});
  for (auto [buttonName, art, dx, action] : {std::tuple{s.minusName, "art/ui/minus", 4.0f, s.minus},
                                             std::tuple{s.plusName, "art/ui/plus", 172.0f, s.plus}}) {
    ui::Button& b = makePictureButton(block, buttonName, art, {44, 44});
    ui::place(b.node(), ui::Anchor::BottomLeft, {dx, 14}, {44, 44});
    b.onClick.add([&m, act = action] { (m.*act)(); });
    m.disableWhenSpin.push_back(&b.node());
  }
  return value;
}

}  // namespace

void buildSlotScene(platform::Scene& scene, const std::string& name) {
  platform::Services& services = scene.services();
  const auto assets = services.resources.root();
  const MachineData data = loadMachineData(assets / "machines" / (name + ".json"), assets);
  checkCellEffects(data);

  // ---- the world: camera, background, machine and reels ----
  const Vec3 windowCentre{-2.5f * kCell, -4 * kCell, 0};
  Node& camera = scene.root().createChild("Main Camera");
  camera.add<ui::Camera>();
  camera.setWorldPosition(windowCentre - Vec3{0, (kWindowCentreY - 360) / kPixelsPerUnit, 0});

  Node& bg = camera.createChild("Background");
  auto& bgSprite = bg.add<ui::SpriteRenderer>();
  bgSprite.size = {1280 / kPixelsPerUnit, 720 / kPixelsPerUnit};
  bgSprite.sortingOrder = -100;

  Node& back = scene.root().createChild("ReelBack");
  back.setWorldPosition(windowCentre);
  auto& backSprite = back.add<ui::SpriteRenderer>();
  backSprite.setPicture(services.resources.load("art/ui/reel_back"));
  backSprite.size = {kWindowPx.x / kPixelsPerUnit, kWindowPx.y / kPixelsPerUnit};
  backSprite.sortingOrder = -50;

  Node& machineNode = scene.root().createChild("SlotMachine");
  machineNode.setWorldPosition(windowCentre);
  machineNode.add<ui::WorldClip>().size = {kWindowPx.x / kPixelsPerUnit, kWindowPx.y / kPixelsPerUnit};
  auto& table = machineNode.add<PayTable>();
  for (const SymbolData& s : data.symbols) {
    SettingPay pay;
    pay.name = s.name;
    pay.sprite = services.resources.load(s.sprite);
    pay.tyleStyle = s.style;
    pay.gifPath = s.frames;
    pay.fxSquare = cellEffect(s.effect);
    if (!s.sound.empty()) pay.soundCash = services.sound.clip(s.sound);
    pay.tylePay = s.pays;
    table.settingPays.push_back(std::move(pay));
  }
  for (const RuleData& r : data.rules)
    table.settingRules.push_back({r.sprite.empty() ? nullptr : services.resources.load(r.sprite), r.description});
  for (const FeatureData& f : data.features) table.settingBonus.push_back({f.style, f.description, nullptr});

  auto& m = machineNode.add<SlotMachine>();
  m.payTable = &table;
  m.gameID = data.gameID;
  m.betIndex = data.startBet;
  m.isAuto = data.isAuto;
  m.cellItemTemplate = tileTemplate();
  m.realPartical = anticipationTemplate();
  m.cellSize = {kCell, kCell, 1};
  m.cellScale = {kSymbolScale, kSymbolScale, 1};
  for (auto& b : data.backgrounds) m.background.push_back(services.resources.load(b));
  m.BG = &bgSprite;
  m.spinSound = source(services.sound, data, "spin");
  m.stopSound = source(services.sound, data, "stop");
  m.clickSound = source(services.sound, data, "click");
  m.anticipationSound = source(services.sound, data, "anticipation");
  m.cashSound = source(services.sound, data, "cash");
  m.soundScatter = clips(services.sound, data, "scatter");
  m.soundRandom = clips(services.sound, data, "random");
  machineNode.add<SpinKey>().machine = &m;
  machineNode.add<JackpotDump>().machine = &m;
  Node& highlights = scene.root().createChild("Highlights");
  const PaylineEnds lineEnds = paylineEnds();
  m.highlightLine = highlights.instantiate(highlightTemplate(lineEnds, windowCentre)).get<HighlightLine>();

  // ---- the canvas: reel frame, bars and controls ----
  Node& canvas = makeCanvas(scene);
  Node& mainGame = canvas.createChild("MainGame");
  ui::stretch(mainGame);
  mainGame.add<platform::Animator>(panelAnimation(true), &services.triggers);
  m.mainGame = &mainGame;

  ui::UiImage& frame = makeImage(mainGame, "ReelFrame", "art/ui/reel_frame");
  ui::place(frame.node(), ui::Anchor::Bottom, {0, kWindowCentreY - 225}, {710, 450});
  buildPaylineMarkers(mainGame, m, highlights, lineEnds);

  // The machine's name under the top bar, made before the level bar so that the level-up
  // plate, which shows in the same corner, covers it while it plays.
  ui::Label& title = makeLabel(mainGame, "MachineTitle", data.title, 28, palette::kGold);
  ui::place(title.node(), ui::Anchor::TopLeft, {16, -kTopBar - 14}, {270, 40});

  // Top bar: back to the lobby and the level, the balance, the jackpot.
  ui::UiImage& top = makeImage(mainGame, "TopBar", "art/ui/top_bar");
  ui::band(top.node(), ui::Anchor::Top, kTopBar);
  Node& topBar = top.node();
  buildLevelBar(topBar, mainGame, m, data);
  ui::Button& lobby = makePictureButton(topBar, "LobbyButton", "art/ui/home", {48, 48});
  ui::place(lobby.node(), ui::Anchor::BottomLeft, {32, 28}, {48, 48});
  platform::SceneManager* scenes = &services.scenes;
  lobby.onClick.add([scenes] { scenes->load("Lobby"); });
  m.moneyLabel = &valueWell(topBar, "MoneyLabel", "BALANCE", {470, 26}, {340, 52});
  // The pool, in the well on the right: one rich-text line that shrinks to fit its box.
  ui::Label& pool = makeLabel(topBar, "JackpotLabel", jackpotLabelText(0), m.jackpotFontSize);
  ui::place(pool.node(), ui::Anchor::BottomLeft, {966, 32}, {280, 40});
  m.labelJackpot = &pool;
  // The ranking panel's door, between the balance and the pool; the machine opens it only
  // between spins.
  ui::Button& rank = makePictureButton(topBar, "RankButton", "art/ui/rank", {48, 48});
  ui::place(rank.node(), ui::Anchor::BottomLeft, {859, 28}, {48, 48});
  rank.onClick.add([&m] { m.GetRank(); });
  m.butRank = &rank.node();
  // The pay table's door, between the level and the balance; its panel keeps it locked
  // until the machine is idle.
  ui::Button& info = makePictureButton(topBar, "InfoButton", "art/ui/info", {48, 48});
  ui::place(info.node(), ui::Anchor::BottomLeft, {373, 28}, {48, 48});

  // Bottom bar: win and total bet in the wells, lines and line bet beside the spin button.
  ui::UiImage& bottom = makeImage(mainGame, "BottomBar", "art/ui/bottom_bar");
  ui::band(bottom.node(), ui::Anchor::Bottom, kBottomBar);
  Node& bar = bottom.node();
  m.winLabel = &valueWell(bar, "WinLabel", "WIN", {24, 44});
  m.betLabel = &valueWell(bar, "BetLabel", "TOTAL BET", {956, 44});
  m.lineLabel = &stepper(bar, m, {"LineLabel", "LINES", 335, "LineMinus", "LinePlus",
                                   &SlotMachine::MinusLine, &SlotMachine::PlusLine});
  m.lineBetLabel = &stepper(bar, m, {"LineBetLabel", "LINE BET", 725, "BetMinus", "BetPlus",
                                      &SlotMachine::MinusBet, &SlotMachine::PlusBet});
  m.disableWhenSpin.push_back(&lobby.node());

  ui::Button& spin = makePictureButton(bar, "SpinButton", "art/ui/spin", {150, 150});
  ui::place(spin.node(), ui::Anchor::Bottom, {0, 4}, {150, 150});
  spin.onPress.add([&m] { m.OnSpinPress(true); });
  spin.onRelease.add([&m] { m.OnSpinPress(false); });
  spin.onClick.add([&m] { m.DoSpin(); });
  m.butSpin = &spin.node();
  ui::Button& autoSpin = makePictureButton(bar, "AutoSpinButton", "art/ui/autospin", {150, 150});
  ui::place(autoSpin.node(), ui::Anchor::Bottom, {0, 4}, {150, 150});
  autoSpin.onClick.add([&m] { m.ToggleAuto(); });
  m.butAutoSpin = &autoSpin.node();

  ui::Button& risk = makeButton(mainGame, "RiskButton", "RISK", ButtonArt::Red);
  ui::place(risk.node(), ui::Anchor::BottomRight, {-40, kBottomBar + 24}, {170, 64});
  // The machine keeps its interactable flag in line with RiskRefusal every frame.
  m.butRisk = &risk.node();

  // The win shown over the reels, popping when it is replayed.
  ui::Label& winShow = makeLabel(mainGame, "WinShowLabel", "", 54, palette::kGold);
  ui::place(winShow.node(), ui::Anchor::Bottom, {0, kBottomBar + 40}, {600, 64});
  m.winLabelShow = &winShow;
  m.animWin = &winShow.node().add<platform::Animator>(popAnimation(), &services.triggers);

  buildFreeSpinsPanel(mainGame, m);
  buildBoosterPanel(canvas, table);
  buildMysteryCard(canvas, m);

  // The big win counting up over the reels.
  ui::UiImage& bigWin = makePanel(canvas, "BigWinPanel");
  ui::place(bigWin.node(), ui::Anchor::Center, {0, 30}, {620, 300});
  m.bigWinAnim = &bigWin.node().add<platform::Animator>(panelAnimation(false), &services.triggers);
  // The title plays the generated "BIG WIN" frames whenever the panel opens.
  ui::UiImage& bigTitle = makeImage(bigWin.node(), "BigWinTitle", "frames/WinText/big_win/frame00");
  ui::place(bigTitle.node(), ui::Anchor::Top, {0, -10}, {480, 160});
  bigTitle.preserveAspect = true;
  loopSettledWinText(bigTitle.node().add<GifImage>(), services.resources, "frames/WinText/big_win");
  ui::Label& bigValue = makeLabel(bigWin.node(), "BigWinLabel", "0", 60);
  ui::place(bigValue.node(), ui::Anchor::Bottom, {0, 40}, {560, 90});
  m.bigWinLabel = &bigValue;

  buildWheelPanel(canvas, m, table, data);
  buildChestPanel(canvas, m, table, data);
  buildRiskPanel(canvas, m, table, data);
  buildFairyShow(canvas, m, data);
  buildSpecialOffer(canvas, m);
  buildRankingPanel(canvas, m, data);
  buildPayTablePanel(canvas, m, table, info);
  buildEffectsLayer(scene, canvas, m, windowCentre, kWindowPx.y / kPixelsPerUnit, kWindowCentreY);
  buildSlotAds(scene);
  // Last, once every panel has its labels: each of them keeps its text inside its box.
  fitLabels(scene.root());
}

}  // namespace game
