#include "scenes/level_bar.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "features/experience.h"
#include "online/ranking_controller.h"
#include "platform/scene/node.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/media/sound.h"
#include "platform/ui/label.h"
#include "platform/ui/place.h"
#include "platform/ui/ui_image.h"
#include "scenes/slot_layout.h"
#include "scenes/widgets.h"
#include "shell/gif_image.h"
#include "shell/level_up_burst.h"
#include "slot/machine_data.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

namespace ui = platform::ui;
using platform::Node;
using platform::Vec2;

// The well as the top bar's art draws it (bottom-left corner, size), and what sits in it
// right of the lobby button, in the well's own pixels from its left edge.
constexpr Vec2 kWellAt{24, 26};
constexpr Vec2 kWellSize{300, 52};
constexpr float kBadgeX = 60;
constexpr float kBadgeSize = 56;
constexpr float kBarX = 122;
constexpr Vec2 kBarSize{168, 22};
// The badge's dark disc, where the number goes: 28 px wide, centred 29.5 px below its top.
constexpr ui::Insets kBadgeDisc{14, 14, 15.5f, 12.5f};
constexpr int kStars = 10;

// The level-up plate sits under the well in the side column, above the free-spin panel.
constexpr Vec2 kPlateAt{24, -(slot_layout::kTopBar + 4)};  // top-left corner, from the canvas's top-left
constexpr Vec2 kPlateSize{250, 96};

// Where the badge's centre is on the canvas, from its top-left corner (y up).
constexpr Vec2 badgeCentre() {
  return {kWellAt.x + kBadgeX + kBadgeSize / 2, -(slot_layout::kTopBar - kWellAt.y - kWellSize.y / 2)};
}

platform::PrefabRef levelUpTemplate(Node* badge, platform::ClipRef sound) {
  return platform::makePrefab("LevelUpEffect", [badge, sound](Node& n) {
    ui::stretch(n);
    ui::UiImage& plate = makePanel(n, "LevelUpPlate");
    ui::place(plate.node(), ui::Anchor::TopLeft, kPlateAt, kPlateSize);
    ui::UiImage& words = makeImage(plate.node(), "LevelUpText", "frames/LevelUp/frame00");
    ui::stretch(words.node(), {6, 6, 4, 4});
    words.preserveAspect = true;
    auto& frames = words.node().add<GifImage>();
    frames.gifPath = "frames/LevelUp";
    frames.loop = false;  // the letters settle and hold while the plate fades
    frames.timeWait = 0.06f;

    Node& sparks = n.createChild("LevelUpStars");
    ui::stretch(sparks);
    auto& burst = n.add<LevelUpBurst>();
    constexpr float kStar = 18;
    for (int k = 0; k < kStars; ++k) {
      ui::UiImage& star = makeImage(sparks, "Star" + std::to_string(k), "art/ui/star");
      const Vec2 c = badgeCentre();
      ui::place(star.node(), ui::Anchor::TopLeft, {c.x - kStar / 2, c.y + kStar / 2}, {kStar, kStar});
      burst.stars.push_back(&star.node());
    }
    burst.starStart = kBadgeSize / 2 - 4;
    burst.plate = &plate.node();
    burst.badge = badge;
    burst.sound = sound;
    n.setActive(false);  // the keeper shows copies
  });
}

// A spin's experience as the keeper counts it: whole, never below nothing.
int64_t gainOf(double exp) {
  if (!(exp > 0)) return 0;
  if (exp >= 9.2e18) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(exp);
}

}  // namespace

void buildLevelBar(Node& topBar, Node& mainGame, SlotMachine& m, const MachineData& data) {
  platform::Services& services = topBar.scene()->services();
  Node& well = topBar.createChild("LevelWell");
  ui::place(well, ui::Anchor::BottomLeft, kWellAt, kWellSize);

  ui::UiImage& badge = makeImage(well, "LevelBadge", "art/ui/level_badge");
  ui::place(badge.node(), ui::Anchor::Left, {kBadgeX, 0}, {kBadgeSize, kBadgeSize});
  ui::Label& level = makeLabel(badge.node(), "LevelLabel", "1", 20);
  ui::stretch(level.node(), kBadgeDisc);

  ui::UiImage& bar = makeImage(well, "LevelProgressBar", "art/ui/level_bar_track");
  ui::place(bar.node(), ui::Anchor::Left, {kBarX, 0}, kBarSize);
  ui::UiImage& fill = makeImage(bar.node(), "LevelProgressFill", "art/ui/level_bar_fill");
  ui::stretch(fill.node());
  fill.fillMethod = platform::FillMethod::Horizontal;
  fill.fillAmount = 0;
  ui::Label& progress = makeLabel(bar.node(), "LevelProgressLabel", "", 14);
  ui::stretch(progress.node(), {10, 10, 1, 1});

  auto& experience = well.add<Experience>();
  experience.LevelName = &level;
  experience.LevelProcess = &progress;
  experience.processLevel = &fill;
  experience.levelFontSize = level.fontSize;
  experience.processFontSize = progress.fontSize;
  platform::ClipRef jingle;
  if (auto it = data.sounds.find("levelUp"); it != data.sounds.end() && !it->second.empty())
    jingle = services.sound.clip(it->second.front());
  experience.fxLVUP = &mainGame.instantiate(levelUpTemplate(&badge.node(), jingle));
  // Every refresh tells the leaderboard the new numbers, when the scene has one.
  experience.rankingUpdate = [] {
    if (RankingController::Instance) RankingController::Instance->GetData("update");
  };

  m.levelUpdate = [&experience](double exp) { experience.LevelUpdate(gainOf(exp)); };
}

}  // namespace game
