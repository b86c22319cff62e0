#include "scenes/pay_table_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "evaluation/pay_table_screens.h"
#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/animations.h"
#include "scenes/widgets.h"
#include "slot/pay_table.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

namespace ui = platform::ui;
using platform::Node;
using platform::Vec2;

// The panel in canvas pixels: the body nearly fills the canvas, the pages share one area
// between the title and the page buttons.
constexpr Vec2 kBody{1200, 668};
constexpr Vec2 kArea{1110, 452};
constexpr float kAreaY = -8;
constexpr float kGap = 12;
constexpr platform::Color kWell{0.05f, 0.02f, 0.1f, 0.55f};
constexpr platform::Color kLit = palette::kGold;
constexpr platform::Color kDim{0.42f, 0.33f, 0.55f, 0.55f};

// The height of each of `count` stacked rows in the area, no taller than `most`.
float rowHeight(size_t count, float most) {
  if (count == 0) return most;
  const float n = static_cast<float>(count);
  return std::min(most, (kArea.y - (n - 1) * kGap) / n);
}

platform::PictureRef artOf(const Node& n, const char* path) {
  return n.scene() ? n.scene()->services().resources.load(path) : nullptr;
}

// A row's dark well, 9-sliced so it keeps its rim at any size.
void rowWell(Node& row, Vec2 size) {
  ui::rectOf(row).setSize(size);
  auto& back = row.add<ui::UiImage>();
  back.setPicture(artOf(row, "art/ranking/row"));
  back.slice = {24, 24, 24, 24};
  back.raycastTarget = false;
}

// Where UpdateData puts the row's picture; an entry without one shows the "i" medallion.
ui::UiImage& picture(Node& row, float side, float x) {
  Node& n = row.createChild("Picture");
  ui::place(n, ui::Anchor::Left, {x, 0}, {side, side});
  auto& image = n.add<ui::UiImage>();
  image.setPicture(artOf(row, "art/ui/info"));
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

ui::Label& text(Node& row, std::string name, float fontSize, platform::Color colour, float x, Vec2 size,
                platform::HAlign align) {
  ui::Label& l = makeLabel(row, std::move(name), "", fontSize, colour);
  ui::place(l.node(), ui::Anchor::Left, {x, 0}, size);
  l.hAlign = align;
  return l;
}

// A picture on the left and a wrapped text beside it: a feature or a rule.
template <class Item>
platform::PrefabRef describedRowTemplate(const char* name, Vec2 size, float fontSize) {
  return platform::makePrefab(name, [size, fontSize](Node& n) {
    rowWell(n, size);
    const float side = size.y - 20;
    auto& item = n.add<Item>();
    item.sprite = &picture(n, side, 18);
    const float x = 18 + side + 20;
    item.description = &text(n, "Description", fontSize, palette::kGoldHighlight, x,
                             {size.x - x - 24, size.y - 12}, platform::HAlign::Left);
    item.description->wrap = true;
  });
}

// A symbol, its paying counts and, aligned with them, the multipliers.
platform::PrefabRef payRowTemplate(Vec2 size) {
  return platform::makePrefab("PayRow", [size](Node& n) {
    rowWell(n, size);
    const float side = std::min(size.y - 24, 100.0f);
    auto& item = n.add<ItemPay>();
    item.sprite = &picture(n, side, 12);
    // Three lines of 22-px text fit a row 96 px tall; shorter rows get smaller text.
    const float font = std::min(24.0f, (size.y - 16) / 3.6f);
    const float countsX = 12 + side + 6;
    const float countsW = 44;
    const float valuesX = countsX + countsW + 8;
    item.label = &text(n, "Counts", font, palette::kLilac, countsX, {countsW, size.y - 8}, platform::HAlign::Right);
    item.value = &text(n, "Values", font, palette::kGold, valuesX, {size.x - valuesX - 12, size.y - 8},
                       platform::HAlign::Left);
  });
}

// One payline: its number and a small window of 3 rows of 5 dots, row 0 on top as on the reels.
constexpr float kDot = 26;
constexpr float kDotGap = 8;
constexpr Vec2 kDots{5 * kDot + 4 * kDotGap, 3 * kDot + 2 * kDotGap};

platform::PrefabRef dotTemplate() {
  return platform::makePrefab("Dot", [](Node& n) {
    ui::rectOf(n).setSize({kDot, kDot});
    auto& dot = n.add<ui::UiImage>();
    dot.setPicture(artOf(n, "art/ui/dot"));
    dot.raycastTarget = false;
  });
}

// The number on the left ("LINE" over it), the dots on the right.
platform::PrefabRef lineRowTemplate(Vec2 size) {
  return platform::makePrefab("LineRow", [size](Node& n) {
    rowWell(n, size);
    auto& item = n.add<ItemLine>();
    item.colorEnable = kLit;
    item.colorDisable = kDim;
    const float numberX = 22, numberW = size.x - kDots.x - 3 * numberX;
    ui::Label& caption = makeLabel(n, "LineCaption", "LINE", 18, palette::kLilac);
    ui::place(caption.node(), ui::Anchor::Left, {numberX, 22}, {numberW, 26});
    ui::Label& number = makeLabel(n, "LineNumber", "", 44, palette::kGold);
    ui::place(number.node(), ui::Anchor::Left, {numberX, -15}, {numberW, 52});
    item.number = &number;
    Node& dots = n.createChild("Dots");
    ui::place(dots, ui::Anchor::Right, {-2 * numberX, 0}, kDots);
    auto& grid = dots.add<ui::GridLayoutGroup>();
    grid.cellSize = {kDot, kDot};
    grid.spacing = {kDotGap, kDotGap};
    grid.columns = 5;
    item.pointLine = &dots.instantiate(dotTemplate());
  });
}

Node& page(Node& body, const char* name) {
  Node& p = body.createChild(name);
  ui::place(p, ui::Anchor::Center, {0, kAreaY}, kArea);
  return p;
}

// A column of rows, centred in the page.
Node& column(Node& page) {
  Node& rows = page.createChild("Rows");
  ui::stretch(rows);
  auto& group = rows.add<ui::VerticalLayoutGroup>();
  group.spacing = kGap;
  group.childHAlign = platform::HAlign::Center;
  group.childVAlign = platform::VAlign::Middle;
  return rows;
}

// Equal cells, `columns` to a row, the block centred in the page.
Node& grid(Node& page, Vec2 cell, int columns) {
  Node& rows = page.createChild("Rows");
  ui::stretch(rows);
  auto& group = rows.add<ui::GridLayoutGroup>();
  group.cellSize = cell;
  group.spacing = {kGap, kGap};
  group.columns = columns;
  group.childHAlign = platform::HAlign::Center;
  group.childVAlign = platform::VAlign::Middle;
  return rows;
}

size_t payingSymbols(const PayTable& table) {
  return static_cast<size_t>(std::count_if(table.settingPays.begin(), table.settingPays.end(), [](const SettingPay& p) {
    return std::any_of(p.tylePay.begin(), p.tylePay.end(), [](int v) { return v >= 1; });
  }));
}

}  // namespace

const char* payTableRefusal(const SlotMachine& m) {
  if (const char* why = m.SpinRefusal()) return why;
  if (!m.isInput) return "the last spin's controls are still locked";
  if (m.isAuto) return "auto play is on";
  if (m.totalFreeSpins > 0) return "free spins remain";
  if (m.autoSpinHandle.running()) return "a restart of play is pending";
  return nullptr;
}

void PayTablePages::Show(int p) {
  page_ = ((p % kPages) + kPages) % kPages;
  for (int i = 0; i < kPages; ++i)
    if (Node* n = pages[static_cast<size_t>(i)]) n->setActive(i == page_);
  if (title && titles[static_cast<size_t>(page_)]) title->setText(titles[static_cast<size_t>(page_)]);
  if (hint && hints[static_cast<size_t>(page_)]) hint->setText(hints[static_cast<size_t>(page_)]);
  if (pageLabel) pageLabel->setText(std::to_string(page_ + 1) + " / " + std::to_string(kPages));
}

void PayTablePages::Next() { Show(page_ + 1); }
void PayTablePages::Prev() { Show(page_ - 1); }

void PayTablePages::Open() {
  if (open_ || (machine && payTableRefusal(*machine))) return;
  open_ = true;
  Show(0);
  platform::fireTrigger(mainGame, "Hide");
  platform::fireTrigger(&node(), "Show");
}

void PayTablePages::Close() {
  if (!open_) return;
  open_ = false;
  platform::fireTrigger(&node(), "Hide");
  platform::fireTrigger(mainGame, "Show");
}

void PayTablePages::lateUpdate(float) {
  if (infoButton && machine) infoButton->setInteractable(!open_ && !payTableRefusal(*machine));
}

platform::Json PayTablePages::dumpState() const { return {{"open", open_}, {"page", page_ + 1}}; }

void buildPayTablePanel(Node& canvas, SlotMachine& m, PayTable& table, ui::Button& infoButton) {
  platform::Services& services = canvas.scene()->services();
  Node& panel = canvas.createChild("PayTablePanel");
  ui::stretch(panel);
  panel.add<platform::Animator>(panelAnimation(false), &services.triggers);

  // The veil keeps the reels out of sight and takes the clicks meant for the machine.
  makeVeil(panel);
  ui::UiImage& body = makePanel(panel, "PayBody");
  ui::place(body.node(), ui::Anchor::Center, {0, 0}, kBody);
  Node& b = body.node();

  ui::Label& title = makeLabel(b, "PayTitle", "", 40, palette::kGold);
  ui::place(title.node(), ui::Anchor::Top, {0, -22}, {700, 50});
  ui::Label& hint = makeLabel(b, "PayHint", "", 18, palette::kLilac);
  ui::place(hint.node(), ui::Anchor::Top, {0, -72}, {900, 26});
  ui::Button& close = makePictureButton(b, "PayCloseButton", "art/ui/close", {64, 64});
  ui::place(close.node(), ui::Anchor::TopRight, {-22, -22}, {64, 64});

  // ---- the four pages, each a set of copies of its row template ----
  const Vec2 wide{kArea.x - 30, 0};
  Node& features = page(b, "PayFeaturesPage");
  const Vec2 featureRow{wide.x, rowHeight(table.settingBonus.size(), 100)};
  table.itemBonus = &column(features).instantiate(describedRowTemplate<ItemBonus>("FeatureRow", featureRow, 24));

  Node& lines = page(b, "PayLinesPage");
  // Nine lines in a square block of three rows of three.
  const Vec2 lineCell{(kArea.x - 2 * kGap) / 3 - 24, rowHeight(3, 136)};
  table.itemLine = &grid(lines, lineCell, 3).instantiate(lineRowTemplate(lineCell));

  // Three columns hold nine paying symbols in a square block; more take four.
  Node& pays = page(b, "PayPaysPage");
  const size_t paying = payingSymbols(table);
  const int payColumns = paying <= 9 ? 3 : 4;
  const size_t payRows = (paying + static_cast<size_t>(payColumns) - 1) / static_cast<size_t>(payColumns);
  const Vec2 payCell{(kArea.x - static_cast<float>(payColumns - 1) * kGap) / static_cast<float>(payColumns),
                     rowHeight(payRows, 136)};
  table.itemPay = &grid(pays, payCell, payColumns).instantiate(payRowTemplate(payCell));

  Node& rules = page(b, "PayRulesPage");
  const Vec2 ruleRow{wide.x, rowHeight(table.settingRules.size(), 96)};
  table.itemRule = &column(rules).instantiate(describedRowTemplate<ItemRule>("RuleRow", ruleRow, 22));

  // ---- the way through: previous, the page number, next ----
  ui::Button& prev = makeButton(b, "PayPrevButton", "PREVIOUS", ButtonArt::Black);
  ui::place(prev.node(), ui::Anchor::Bottom, {-230, 22}, {220, 64});
  ui::Label& pageLabel = makeLabel(b, "PayPageLabel", "", 24, palette::kLilac);
  ui::place(pageLabel.node(), ui::Anchor::Bottom, {0, 36}, {160, 36});
  ui::Button& next = makeButton(b, "PayNextButton", "NEXT", ButtonArt::Green);
  ui::place(next.node(), ui::Anchor::Bottom, {230, 22}, {220, 64});

  auto& pagesOf = panel.add<PayTablePages>();
  pagesOf.pages = {&features, &lines, &pays, &rules};
  pagesOf.titles = {"FEATURES", "PAYLINES", "PAYS", "RULES"};
  pagesOf.hints = {"WHAT THE SPECIAL SYMBOLS DO", "WINS COUNT ON THE LINES IN PLAY, FROM THE LEFTMOST REEL",
                   "A LINE WIN PAYS THE LINE BET TIMES THE SYMBOL'S MULTIPLIER", "HOW THE MACHINE PLAYS"};
  pagesOf.title = &title;
  pagesOf.hint = &hint;
  pagesOf.pageLabel = &pageLabel;
  pagesOf.mainGame = m.mainGame;
  pagesOf.infoButton = &infoButton;
  pagesOf.machine = &m;
  prev.onClick.add([&pagesOf] { pagesOf.Prev(); });
  next.onClick.add([&pagesOf] { pagesOf.Next(); });
  close.onClick.add([&pagesOf] { pagesOf.Close(); });
  infoButton.onClick.add([&pagesOf] { pagesOf.Open(); });
}

}  // namespace game
