#include "scenes/ranking_panel.h"

#include <string>
#include <string_view>

#include "online/item_rank.h"
#include "online/ranking_controller.h"
#include "platform/scene/animator.h"
#include "platform/device/image_picker.h"
#include "platform/scene/node.h"
#include "platform/scene/prefab.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/place.h"
#include "platform/ui/prepared_ahead.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_image.h"
#include "scenes/animations.h"
#include "scenes/widgets.h"
#include "slot/machine_data.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

namespace ui = platform::ui;
using platform::Node;
using platform::Vec2;

constexpr int kBuiltInAvatars = 8;
// The board on the left in canvas pixels from the centre, y up: five rows show at a time.
constexpr Vec2 kBody{1220, 680};
constexpr Vec2 kRow{680, 72};
constexpr float kRowGap = 6;
constexpr Vec2 kListAt{-240, 28};
constexpr Vec2 kList{kRow.x + 16, 5 * kRow.y + 4 * kRowGap + 12};
constexpr Vec2 kOwnRowAt{-240, -236};
// The profile column on the right.
constexpr float kSideX = 350;
constexpr Vec2 kAvatarCell{80, 80};
constexpr float kAvatarGap = 12;
constexpr float kAvatar = 56;

// A row's columns, left to right, as x offsets from the row's left edge and widths.
struct Column {
  const char* name;
  const char* caption;
  float x, width;
  platform::HAlign align;
};
constexpr Column kPosition{"RankPosition", "#", 10, 52, platform::HAlign::Center};
constexpr float kAvatarX = 68;
constexpr Column kName{"RankName", "PLAYER", 134, 196, platform::HAlign::Left};
constexpr Column kLevel{"RankLevel", "LEVEL", 336, 64, platform::HAlign::Center};
constexpr Column kExp{"RankExp", "EXP", 406, 116, platform::HAlign::Right};
constexpr Column kCredit{"RankCredit", "COINS", 530, 140, platform::HAlign::Right};

ui::Label& column(Node& row, const Column& c, float fontSize, platform::Color colour) {
  ui::Label& l = makeLabel(row, c.name, "", fontSize, colour);
  l.hAlign = c.align;
  ui::place(l.node(), ui::Anchor::Left, {c.x, 0}, {c.width, kRow.y - 16});
  return l;
}

// The labels, the avatar and the leader's wreath of one row, on the row's background.
ItemRank& rowContents(Node& row, std::string_view background) {
  ui::UiImage& back = row.add<ui::UiImage>();
  back.setPicture(row.scene() ? row.scene()->services().resources.load(background) : nullptr);
  back.slice = {24, 24, 24, 24};
  back.raycastTarget = false;
  auto& item = row.add<ItemRank>();
  item.Rank = &column(row, kPosition, 28, palette::kGold);
  ui::UiImage& avatar = makeImage(row, "RankAvatar", "art/avatars/none");
  ui::place(avatar.node(), ui::Anchor::Left, {kAvatarX, 0}, {kAvatar, kAvatar});
  avatar.preserveAspect = true;
  avatar.raycastTarget = false;
  item.Avatar = &avatar;
  ui::UiImage& wreath = makeImage(avatar.node(), "LeaderFrame", "art/ranking/leader_frame");
  ui::place(wreath.node(), ui::Anchor::Center, {0, 0}, {kAvatar * 1.3f, kAvatar * 1.3f});
  wreath.raycastTarget = false;
  wreath.node().setActive(false);
  item.frameFire = &wreath.node();
  item.Name = &column(row, kName, item.nameFontSize, palette::kGoldHighlight);
  item.Level = &column(row, kLevel, item.valueFontSize, palette::kLilac);
  item.EXP = &column(row, kExp, item.valueFontSize, palette::kLilac);
  item.Credit = &column(row, kCredit, item.valueFontSize, palette::kGold);
  return item;
}

platform::PrefabRef rowTemplate() {
  return platform::makePrefab("RankRow", [](Node& n) {
    ui::rectOf(n).setSize(kRow);
    rowContents(n, "art/ranking/row");
  });
}

// A built-in avatar's button: the picture itself, pressed darker.
platform::PrefabRef avatarButtonTemplate() {
  return platform::makePrefab("AvatarButton", [](Node& n) {
    ui::rectOf(n).setSize(kAvatarCell);
    // Each copy is given its own picture; the template shows the empty medallion.
    ui::UiImage& image = n.add<ui::UiImage>();
    image.setPicture(n.scene() ? n.scene()->services().resources.load("art/avatars/none") : nullptr);
    image.preserveAspect = true;
    n.add<ui::Button>();
  });
}

ui::Label& caption(Node& parent, std::string name, std::string_view text, Vec2 at, Vec2 size,
                   float fontSize = 20) {
  ui::Label& l = makeLabel(parent, std::move(name), text, fontSize, palette::kLilac);
  ui::place(l.node(), ui::Anchor::Center, at, size);
  return l;
}

// A one-line field on a dark well, light text.
ui::TextInput& textField(Node& parent, std::string name, Vec2 at, Vec2 size) {
  ui::UiImage& well = makeImage(parent, std::move(name), "art/ranking/row");
  well.slice = {24, 24, 24, 24};
  ui::place(well.node(), ui::Anchor::Center, at, size);
  auto& input = well.node().add<ui::TextInput>();
  input.fontSize = 24;
  input.textColor = palette::kGoldHighlight;
  input.caretColor = palette::kGold;
  input.placeholderColor = {palette::kLilac.r, palette::kLilac.g, palette::kLilac.b, 0.6f};
  input.padding = 18;
  return input;
}

// A small panel over the board, on a shade that dims the board and takes its clicks; the
// returned node (the shade) is what opens and closes. Starts closed.
Node& dialog(Node& parent, std::string name, std::string_view title, Vec2 size) {
  ui::UiImage& dim = makeImage(parent, std::move(name), "art/ui/backdrop_dim");
  Node& shade = dim.node();
  ui::stretch(shade);
  ui::UiImage& body = makePanel(shade, "Body");
  ui::place(body.node(), ui::Anchor::Center, {0, 0}, size);
  body.raycastTarget = true;
  ui::Label& t = makeLabel(body.node(), "Title", title, 30, palette::kGold);
  ui::place(t.node(), ui::Anchor::Top, {0, -26}, {size.x - 80, 40});
  shade.setActive(false);
  return body.node();
}

// Opens the pick panel whenever the picker is asked for a picture, and closes it once a
// picture came (typed, or dropped on the window), for as long as the ranking panel lives.
class AvatarPickDoor : public platform::Component {
 public:
  Node* panel = nullptr;
  ui::Label* reason = nullptr;

 protected:
  void onEnable() override {
    platform::ImagePicker& picker = services().picker;
    browseSub_ = picker.onBrowse.add([this] {
      if (reason) reason->setText("", false);
      panel->setActive(true);
    });
    pickedSub_ = picker.imageSelected.add([this](const std::string&) { panel->setActive(false); });
  }
  void onDisable() override {
    platform::ImagePicker& picker = services().picker;
    picker.onBrowse.remove(browseSub_);
    picker.imageSelected.remove(pickedSub_);
  }

 private:
  uint64_t browseSub_ = 0;
  uint64_t pickedSub_ = 0;
};

void buildPickPanel(Node& panel, platform::ImagePicker& picker) {
  Node& pickBody = dialog(panel, "AvatarPickPanel", "UPLOAD A PICTURE", {780, 330});
  Node& pick = *pickBody.parent();
  caption(pickBody, "AvatarPickHint", "TYPE THE PATH OF A PNG OR JPEG, OR DROP THE FILE ON THE WINDOW",
          {0, 70}, {700, 28}, 16);
  ui::TextInput& path = textField(pickBody, "AvatarPathInput", {0, 20}, {680, 60});
  path.placeholder = "picture file";
  // Why the last choice was refused; the picker's words, shown as they are.
  ui::Label& reason = makeLabel(pickBody, "AvatarPickError", "", 16, {1.0f, 0.54f, 0.48f, 1});
  ui::place(reason.node(), ui::Anchor::Center, {0, -30}, {680, 26});
  reason.setText("", false);
  ui::Button& ok = makeButton(pickBody, "AvatarPickOkButton", "OK", ButtonArt::Green);
  ui::place(ok.node(), ui::Anchor::Bottom, {-130, 30}, {220, 72});
  ui::Button& cancel = makeButton(pickBody, "AvatarPickCancelButton", "CANCEL", ButtonArt::Red);
  ui::place(cancel.node(), ui::Anchor::Bottom, {130, 30}, {220, 72});

  Node* pickNode = &pick;
  ui::TextInput* field = &path;
  ui::Label* why = &reason;
  ok.onClick.add([&picker, pickNode, field, why] {
    if (picker.choose(field->text())) {
      pickNode->setActive(false);
    } else {
      why->setText(picker.lastError(), false);
    }
  });
  cancel.onClick.add([&picker, pickNode] {
    picker.cancel();
    pickNode->setActive(false);
  });
  auto& door = panel.add<AvatarPickDoor>();
  door.panel = &pick;
  door.reason = &reason;
}

}  // namespace

void buildRankingPanel(Node& canvas, SlotMachine& m, const MachineData& /*data*/) {
  platform::Services& services = canvas.scene()->services();
  Node& panel = canvas.createChild("RankPanel");
  ui::stretch(panel);
  panel.add<platform::Animator>(panelAnimation(false), &services.triggers);
  m.ranking = &panel;

  // The veil keeps the reels out of sight and takes the clicks meant for the machine.
  makeVeil(panel);
  ui::UiImage& body = makePanel(panel, "RankBody");
  ui::place(body.node(), ui::Anchor::Center, {0, 0}, kBody);
  Node& b = body.node();

  ui::Label& title = makeLabel(b, "RankTitle", "LEADERBOARD", 44, palette::kGold);
  ui::place(title.node(), ui::Anchor::Top, {0, -24}, {600, 56});
  ui::Button& close = makePictureButton(b, "RankCloseButton", "art/ui/close", {64, 64});
  ui::place(close.node(), ui::Anchor::TopRight, {-22, -22}, {64, 64});
  close.onClick.add([&m] { m.CloseRank(); });

  // ---- the board: captions, the scrolling rows, the player's own row ----
  const float rowLeft = kListAt.x - kRow.x / 2;
  for (const Column* c : {&kPosition, &kName, &kLevel, &kExp, &kCredit}) {
    ui::Label& l = caption(b, std::string(c->name) + "Caption", c->caption,
                           {rowLeft + c->x + c->width / 2, kListAt.y + kList.y / 2 + 18}, {c->width, 26}, 18);
    l.hAlign = c->align;
  }
  // A dark well behind the rows, so the list reads as one block inside the gold frame.
  ui::UiImage& viewport = makeImage(b, "RankList", "art/ui/backdrop_dim");
  ui::place(viewport.node(), ui::Anchor::Center, kListAt, kList);
  viewport.color = {1, 1, 1, 0.7f};
  viewport.node().add<ui::Mask>();
  Node& content = viewport.node().createChild("RankContent");
  ui::place(content, ui::Anchor::Top, {0, 0}, {kList.x, kList.y});
  auto& rows = content.add<ui::VerticalLayoutGroup>();
  rows.spacing = kRowGap;
  rows.padding = {8, 8, 6, 6};
  rows.childHAlign = platform::HAlign::Center;
  content.add<ui::ContentSizeFitter>();
  auto& scroll = viewport.node().add<ui::ScrollView>();
  scroll.content = &content;

  auto& controller = panel.add<RankingController>();
  controller.itemRank = content.instantiate(rowTemplate()).get<ItemRank>();

  Node& own = b.createChild("OwnRank");
  ui::place(own, ui::Anchor::Center, kOwnRowAt, {kRow.x, kRow.y + 8});
  ItemRank& self = rowContents(own, "art/ranking/own_row");
  controller.userRank = &self;
  ui::Button& edit = makePictureButton(own, "EditNameButton", "art/ui/edit", {40, 40});
  ui::place(edit.node(), ui::Anchor::Left, {kName.x + kName.width - 40, 0}, {40, 40});
  ui::rectOf(self.Name->node()).setSize({kName.width - 44, kRow.y - 16});
  caption(b, "OwnRankCaption", "YOU", {kOwnRowAt.x, kOwnRowAt.y + kRow.y / 2 + 16}, {200, 24}, 18);

  // ---- the profile: built-in avatars, the upload, a fresh board ----
  caption(b, "AvatarCaption", "CHOOSE YOUR AVATAR", {kSideX, kListAt.y + kList.y / 2 + 18}, {400, 26});
  Node& avatars = b.createChild("AvatarGrid");
  const float gridWidth = 4 * kAvatarCell.x + 3 * kAvatarGap;
  ui::place(avatars, ui::Anchor::Center, {kSideX, 130}, {gridWidth, 2 * kAvatarCell.y + kAvatarGap});
  auto& grid = avatars.add<ui::GridLayoutGroup>();
  grid.cellSize = kAvatarCell;
  grid.spacing = {kAvatarGap, kAvatarGap};
  grid.columns = 4;
  controller.itemAvatar = &avatars.instantiate(avatarButtonTemplate());
  for (int i = 0; i < kBuiltInAvatars; ++i)
    controller.avatar.push_back(services.resources.load("art/avatars/avatar" + std::to_string(i)));

  ui::Button& upload = makePictureButton(b, "UploadAvatarButton", "art/ui/upload", {88, 88});
  ui::place(upload.node(), ui::Anchor::Center, {kSideX - 120, -36}, {88, 88});
  RankingController* ranking = &controller;
  upload.onClick.add([ranking] { ranking->SelectAvatar(); });
  ui::Label& uploadText = caption(b, "UploadCaption", "OR UPLOAD YOUR OWN PICTURE", {kSideX + 50, -36}, {230, 60}, 18);
  uploadText.wrap = true;
  uploadText.hAlign = platform::HAlign::Left;

  ui::Button& refresh = makeButton(b, "RankRefreshButton", "REFRESH", ButtonArt::Green);
  ui::place(refresh.node(), ui::Anchor::Center, {kSideX, -236}, {240, 80});
  refresh.onClick.add([ranking] { ranking->GetData("getrank"); });

  // ---- the name editor, over the board ----
  Node& editorBody = dialog(b, "NameEditPanel", "YOUR NAME", {560, 300});
  Node& editor = *editorBody.parent();
  // Its shade covers the whole board: made only while the board is up, where the pencil
  // that opens it is.
  editor.add<ui::PreparedAhead>().whenSoon([&m] { return m.rankOpen; });
  ui::TextInput& name = textField(editorBody, "NameInput", {0, 16}, {460, 64});
  name.characterLimit = 16;
  name.placeholder = "up to 16 letters";
  ui::Button& save = makeButton(editorBody, "NameSaveButton", "SAVE", ButtonArt::Green);
  ui::place(save.node(), ui::Anchor::Bottom, {-120, 28}, {220, 72});
  ui::Button& cancel = makeButton(editorBody, "NameCancelButton", "CANCEL", ButtonArt::Red);
  ui::place(cancel.node(), ui::Anchor::Bottom, {120, 28}, {220, 72});
  self.updateObj = &editor;
  self.textUpdate = &name;
  ItemRank* row = &self;
  Node* editorNode = &editor;
  save.onClick.add([row] { row->SaveUpdate(); });
  cancel.onClick.add([editorNode] { editorNode->setActive(false); });
  edit.onClick.add([editorNode] { editorNode->setActive(true); });

  buildPickPanel(panel, services.picker);
}

}  // namespace game
