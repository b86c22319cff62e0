#pragma once

#include <string>
#include <vector>

#include "features/daily_reward_streak.h"
#include "features/wheel_reward.h"
#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"
#include "platform/scene/dump_source.h"
#include "platform/media/sound.h"

namespace platform {
class Animator;
class Node;
}  // namespace platform

namespace platform::ui {
class Button;
class Label;
class UiImage;
}  // namespace platform::ui

namespace game {

// The daily login calendar of the lobby: one tile per day of the streak with its reward's
// name and its "DAY n" caption, the large picture and the day-count picture of the current
// day, and the claim that pays the day's reward into the stored balance once per local
// calendar day. The current day is the player's streak day (see dailyStanding); tiles of the
// days already claimed in the streak are ticked and the current one is lit. The panel opens
// by itself the first time the lobby starts on a day whose reward is still to be claimed,
// once per day, and otherwise from the lobby's calendar button. Reports "daily" to `dump`.
class StartUpController : public platform::Component, public platform::DumpSource {
 public:
  static inline StartUpController* Instance = nullptr;

  // Names of a tile's children that the calendar writes and shows.
  static constexpr const char* kTileName = "Name";
  static constexpr const char* kTileCaption = "Caption";
  static constexpr const char* kTileCurrent = "Current";
  // The date the panel last opened by itself (text, "YYYY-MM-DD").
  static constexpr const char* kOfferedKey = "dailyOffered";

  // One tile per day, in day order; each has a Toggle (on: claimed) and the children named
  // above. Tiles without a reward keep their texts and are never current.
  std::vector<platform::Node*> daysRewards;
  std::vector<platform::PictureRef> days;       // the large picture of each day
  std::vector<platform::PictureRef> daysCount;  // the day-count picture of each day
  std::vector<WheelReward> reward;              // each day's reward; its length is the streak's
  platform::ui::UiImage* showDay = nullptr;
  platform::ui::UiImage* showDayCount = nullptr;

  platform::Animator* animator = nullptr;         // the panel's: "Show" opens, "Hide" closes
  platform::ui::Button* claimBut = nullptr;
  platform::ui::Label* claimText = nullptr;       // optional: "CLAIM" or "CLAIMED"
  platform::ui::Label* balanceLabel = nullptr;    // optional: the stored balance
  platform::ui::Label* rewardLabel = nullptr;     // optional: the current day's coins
  platform::ClipRef claimClip;                    // optional: played when a claim pays
  platform::Node* dueBadge = nullptr;             // optional: shown while a reward waits

  // Shows where the player stands today: the day's pictures, the ticks, the lit tile and
  // whether the claim button takes a press.
  void RewardByDay();
  // Pays today's reward if it is still to be claimed, saves the balance with the date and
  // the streak day, and shows the day as claimed. A press made while the calendar still shows
  // a day that has passed only shows the new day. Anything else leaves everything as it was.
  void Claim();
  void OpenPanel();
  void ClosePanel();

  DailyStanding standing() const;
  int streakDays() const { return static_cast<int>(reward.size()); }

  std::string dumpKey() const override { return "daily"; }
  platform::Json dumpState() const override;

 protected:
  void awake() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

 private:
  platform::LocalDate today() const;
  void fillTiles();
  void showBalance();

  // The date RewardByDay last showed, so that the calendar turns at midnight (or when the
  // driver sets another date) while the lobby is open.
  platform::LocalDate shownDate_;
};

}  // namespace game
