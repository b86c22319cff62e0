/*
 * Runs the daily reward panel on top of the settings store, which holds both the balance and the
 * claim record. The record and today's date give a standing, a day number and whether it can be
 * claimed, and RewardByDay redraws the panel from it. shownDate_ remembers the date last drawn:
 * update redraws when the calendar moves past it, and Claim refuses to pay while the two differ. A
 * claim writes balance and record, then redraws.
 */
#include "features/daily_reward.h"

#include "platform/scene/animator.h"
#include "platform/scene/node.h"
#include "platform/ui/number_text.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"
#include "slot/slot_machine.h"

namespace game {

namespace {

// Gives null for an index outside the list, so callers can pass day - 1 unchecked. The pointer
// leads into the list itself and lasts only while the list is unchanged.
template <class T>
const T* at(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

void setText(platform::Node& tile, const char* child, const std::string& text) {
  if (platform::Node* n = tile.find(child))
    if (auto* label = n->get<platform::ui::Label>()) label->setText(text);
}

// A day without a picture of its own leaves the previous one showing.
void showPicture(platform::ui::UiImage* image, const platform::PictureRef* picture) {
  if (image && picture) image->setPicture(*picture);
}

// The balance is stored as text; before anything has been saved it reads as the starting balance,
// and a first claim adds to that.
double storedBalance(const platform::SettingsStore& settings) {
  return platform::parseStoredBalance(
      settings.getString("mm", SlotMachine::kStartingBalance));
}

}  // namespace

void StartUpController::awake() { Instance = this; }

void StartUpController::onDestroy() {
  // Another controller may have taken over Instance by now, and its pointer must stay.
  if (Instance == this) Instance = nullptr;
}

void StartUpController::start() {
  fillTiles();
  RewardByDay();
  showBalance();
  // A reward waiting is what a returning player wants to see first, but once a day is
  // enough: closing the panel means "not now".
  auto& settings = scene().services().settings;
  // Relies on RewardByDay above having set shownDate_.
  const std::string date = platform::formatLocalDate(shownDate_);
  if (standing().claimable && settings.getString(kOfferedKey) != date) {
    settings.setString(kOfferedKey, date);
    // A failed save is retried with the next change and reported by the store.
    (void)settings.save();
    OpenPanel();
  }
}

void StartUpController::update(float) {
  if (today() != shownDate_) RewardByDay();
}

platform::LocalDate StartUpController::today() const { return scene().services().calendar.today(); }

DailyStanding StartUpController::standing() const {
  // With no rewards set up, nothing can be claimed and the stored record is not read.
  if (reward.empty()) return {1, false};
  const auto record = DailyClaimRecord::read(scene().services().settings, streakDays());
  return dailyStanding(record, today(), streakDays());
}

void StartUpController::fillTiles() {
  for (size_t i = 0; i < daysRewards.size(); ++i) {
    // Tiles beyond the reward list keep the texts they have.
    if (i >= reward.size() || !daysRewards[i]) continue;
    setText(*daysRewards[i], kTileName, reward[i].Name);
    setText(*daysRewards[i], kTileCaption, "DAY " + std::to_string(i + 1));
  }
}

void StartUpController::RewardByDay() {
  shownDate_ = today();
  const DailyStanding now = standing();
  // Days count from 1, the lists from 0.
  const int current = now.day - 1;
  showPicture(showDay, at(days, current));
  showPicture(showDayCount, at(daysCount, current));
  for (size_t i = 0; i < daysRewards.size(); ++i) {
    platform::Node* tile = daysRewards[i];
    if (!tile) continue;
    const int k = static_cast<int>(i);
    // On day 3 with the reward waiting, tiles 0 and 1 are ticked and tile 2 is only lit; once
    // nothing is claimable, tile 2 is ticked as well.
    const bool claimed = k < current || (k == current && !now.claimable);
    if (auto* toggle = tile->get<platform::ui::Toggle>()) toggle->setIsOn(claimed && k < streakDays(), false);
    if (platform::Node* lit = tile->find(kTileCurrent)) lit->setActive(k == current && k < streakDays());
  }
  if (claimBut) claimBut->setInteractable(now.claimable);
  if (dueBadge) dueBadge->setActive(now.claimable);
  if (claimText) claimText->setText(now.claimable ? "CLAIM" : "CLAIMED");
  if (const WheelReward* prize = at(reward, current); prize && rewardLabel)
    rewardLabel->setText(platform::formatGrouped(prize->Reward) + " COINS");
}

void StartUpController::Claim() {
  // The day turned since the calendar was last drawn (midnight, or the driver's date): the
  // player pressed for what the old day showed, so show the new day and pay nothing yet.
  if (today() != shownDate_) {
    RewardByDay();
    return;
  }
  const DailyStanding now = standing();
  // The prize is looked up from a fresh standing, not from what the panel shows, and a day without
  // a reward entry pays nothing.
  const WheelReward* prize = at(reward, now.day - 1);
  if (!now.claimable || !prize) return;
  auto& services = scene().services();
  auto& settings = services.settings;
  // Balance and claim record are both set before the single save below, so that save cannot store
  // the coins without the claim.
  settings.setString("mm", platform::formatStoredBalance(storedBalance(settings) + prize->Reward));
  DailyClaimRecord{today(), now.day}.write(settings);
  // A failed save is retried with the next change and reported by the store.
  (void)settings.save();
  if (claimClip) services.sound.playOneShot(claimClip);
  // Has to follow the write, since it reads the record again to turn the button to CLAIMED.
  RewardByDay();
  showBalance();
}

void StartUpController::OpenPanel() {
  // Play may have changed the balance since the last drawing, so both parts are refreshed before
  // the panel appears.
  RewardByDay();
  showBalance();
  platform::fireTrigger(animator ? &animator->node() : nullptr, "Show");
}

void StartUpController::ClosePanel() { platform::fireTrigger(animator ? &animator->node() : nullptr, "Hide"); }

void StartUpController::showBalance() {
  if (balanceLabel) balanceLabel->setText(platform::formatGrouped(storedBalance(scene().services().settings)));
}

platform::Json StartUpController::dumpState() const {
  const auto record = DailyClaimRecord::read(scene().services().settings, streakDays());
  const DailyStanding now = standing();
  return {{"day", now.day},
          {"claimable", now.claimable},
          {"lastClaim", record.lastClaim ? platform::formatLocalDate(*record.lastClaim) : ""},
          {"today", platform::formatLocalDate(today())}};
}

}  // namespace game
