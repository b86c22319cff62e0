// The fortune wheel's start-up, coin balance, selected sector, payout, ticks and dump.
#include "features/fortune_wheel.h"

#include <algorithm>
#include <limits>

#include "features/fortune_wheel_config.h"
#include "features/fortune_wheel_part.h"
#include "platform/scene/node.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shell/text_fit.h"

namespace game {

namespace {

// Takes 64 bits so that a sum past the 32-bit maximum arrives whole and is cut to 2147483647
// instead of wrapping; a negative balance becomes 0.
int32_t clampCoins(int64_t coins) {
  return static_cast<int32_t>(std::clamp<int64_t>(coins, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The gap keeps the divisor at 7 or more, even with no lights. For 17 lights it gives 360 / 24 =
// 15 degrees; for 20, 360 / 27 is cut to 13.
int32_t anglePerLightFor(int32_t lights) { return 360 / (std::max(lights, 0) + kLightGap); }

FortuneWheel* FortuneWheel::Instance = nullptr;

// Clears the pointer only while it still names this wheel, so destroying an older one does not
// unset its successor.
FortuneWheel::~FortuneWheel() {
  if (Instance == this) Instance = nullptr;
}

void FortuneWheel::awake() {
  Instance = this;
  // Read as the widget is made, so the balance is right before its first frame; shown as
  // read, so nothing is saved.
  if (coinsText) coinsFont_ = coinsText->fontSize;
  // Both font sizes are taken before the first call to show, which may shrink a label to fit its
  // text.
  if (selectedText) selectedFont_ = selectedText->fontSize;
  _coins = clampCoins(services().settings.getInt(COINS_COUNT, kDefaultCoins));
  show(coinsText, FortuneWheelConfig::GetValueFormated(_coins));
  for (auto& source : audSource) {
    source = services().sound.createSource();
    source->setLoop(false);
  }
}

void FortuneWheel::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

int32_t FortuneWheel::rewardCount() const {
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance;
  return config ? static_cast<int32_t>(config->prizes.size()) : 0;
}

// An index outside the list, or a missing configuration, is worth 0 coins, so paying it leaves the
// balance unchanged.
int32_t FortuneWheel::prizeAt(int32_t index) const {
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance;
  if (!config || index < 0 || index >= rewardCount()) return 0;
  return config->prizes[static_cast<size_t>(index)];
}

void FortuneWheel::start() {
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance;
  if (config) ring_.dots = config->illuminatiDots;
  if (spinButton) spinButton->onClick.add([this] { onClickSpinNow(); });
  spinning_ = false;

  const int32_t n = rewardCount();
  if (n == 0) {
    // Nothing to win: the widget stays still rather than divide by zero.
    if (spinButton) spinButton->setInteractable(false);
    return;
  }
  // The division is between integers: 8 prizes give 45 degrees each, while 7 give 51 and leave 3
  // degrees of the circle over.
  anglePerReward_ = static_cast<float>(360 / n);
  wheelParts_.clear();
  if (wheelPartsParent) collectUnder(*wheelPartsParent, wheelParts_);
  // Stops at the shorter of the two lists, so parts beyond the last prize keep the angle they had.
  for (size_t i = 0; i < wheelParts_.size() && i < static_cast<size_t>(n); ++i)
    wheelParts_[i]->node().setLocalEuler({0, 0, -anglePerReward_ * static_cast<float>(i)});

  if (lightsParent) ring_.collect(*lightsParent);
  const auto lights = static_cast<int32_t>(ring_.lightObjs.size());
  anglePerLight_ = static_cast<float>(anglePerLightFor(lights));
  size_t next = 0;
  // Here p counts places on the ring and next counts lights. Places 0 to 6 take the first seven
  // lights, 7 to 13 stay empty, and the eighth light lands on place 14, which is -210 degrees when
  // the step is 15.
  for (int32_t p = 0; p < lights + kLightGap && next < ring_.lightObjs.size(); ++p) {
    if (p >= kLightsBeforeGap && p < kLightsBeforeGap + kLightGap) continue;
    ring_.lightObjs[next++]->node().setLocalEuler({0, 0, -anglePerLight_ * static_cast<float>(p)});
  }
  if (spinButton) spinButton->setInteractable(_coins >= cost);
  AnimateWheel(true);
}

// The label is rewritten even when the balance stays the same, but the settings are written and
// saved only on a change.
void FortuneWheel::setCoins(int64_t coins) {
  const int32_t c = clampCoins(coins);
  const bool changed = c != _coins;
  _coins = c;
  show(coinsText, FortuneWheelConfig::GetValueFormated(_coins));
  if (!changed) return;
  // Saved at once: a player who quits without pausing keeps the coins.
  platform::SettingsStore& settings = services().settings;
  settings.setInt(COINS_COUNT, _coins);
  (void)settings.save();  // a failed save is reported by the store and retried with the next change
}

// The index is clamped to the prize list and kept at all times, but its value is shown only during
// a spin; otherwise the label is blanked.
void FortuneWheel::setSelectedReward(int32_t index) {
  const int32_t n = rewardCount();
  _selectReward = n == 0 ? 0 : std::clamp(index, 0, n - 1);
  show(selectedText, spinning_ ? FortuneWheelConfig::GetValueFormated(prizeAt(_selectReward)) : "");
}

// The order matters: the prize is read before the selection goes back to 0, and spinning_ is
// cleared before that reset so that the label is emptied instead of showing the first prize. The
// button is set after the payout, so the winnings count towards the next spin's cost.
void FortuneWheel::GivePrize() {
  AnimateWheel(true);
  spinning_ = false;
  lastPrize_ = prizeAt(_selectReward);
  setCoins(static_cast<int64_t>(_coins) + lastPrize_);
  if (spinButton) spinButton->setInteractable(_coins >= cost);
  setSelectedReward(0);
}

void FortuneWheel::PlayHitClip() {
  const FortuneWheelConfig* config = FortuneWheelConfig::Instance;
  if (!config || !config->tingSound) return;
  // The first idle voice takes the tick and ends the search, so one call starts at most one sound.
  for (auto& source : audSource)
    if (source && !source->isPlaying()) {
      source->setClip(config->tingSound);
      source->play();
      return;
    }
}

void FortuneWheel::show(platform::ui::Label* label, std::string_view text) const {
  if (!label) return;
  setFittedText(*label, text, label == coinsText ? coinsFont_ : selectedFont_, services().text);
}

void FortuneWheel::HitStart(const platform::PictureRef&) { PlayHitClip(); }

// A negative lastPrize_ means no spin has finished yet and is reported as null, which keeps it
// apart from a prize of 0.
platform::Json FortuneWheel::dumpState() const {
  return {{"coins", _coins},
          {"spinning", spinning_},
          {"lastPrize", lastPrize_ < 0 ? platform::Json(nullptr) : platform::Json(lastPrize_)},
          {"selected", _selectReward}};
}

}  // namespace game
