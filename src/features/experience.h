#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"

namespace platform {
class Node;
namespace ui {
class Label;
class UiImage;
}  // namespace ui
}  // namespace platform

namespace game {

// Experience needed to leave `level`: floor(mod ^ level x base), worked in single precision
// as the thresholds were tuned (11, 13, 15, ... 10836 at level 50). Past 32 bits it stays at
// 2147483647; a result under 1 (a zero or negative base) counts as 1, so every level can be
// left.
int32_t levelThreshold(int32_t level, int32_t base, float mod);

// Reads a stored experience counter: decimal digits, white space around allowed. Damaged
// text (empty, a sign, junk) reads as 0, so experience never comes back negative; more
// digits than the counter holds read as its limit, where the counter would have stopped.
int64_t parseStoredExperience(std::string_view text);

// The player's level and experience, shared by every machine through the settings store.
// Each spin's experience comes in through LevelUpdate, which levels up at most once per gain
// and refreshes the level well: the level number, "current/needed" and the bar.
class Experience : public platform::Component, public platform::DumpSource {
 public:
  static Experience* Instance;

  int32_t vLevel = 1;
  int64_t vCurrExp = 0;  // within the current level; may stand above vExpLeft
  int32_t vExpBase = 10;
  int32_t vExpLeft = 10;  // the current level's threshold
  float vExpMod = 1.15f;
  // Shown as a short-lived copy under its parent at each level-up; may be unset.
  platform::Node* fxLVUP = nullptr;
  int64_t allEXP = 0;

  // The level well; any of them may be unset.
  platform::ui::Label* LevelName = nullptr;
  platform::ui::Label* LevelProcess = nullptr;
  platform::ui::UiImage* processLevel = nullptr;
  // The texts' sizes while they fit their boxes; longer numbers are set smaller.
  float levelFontSize = 20;
  float processFontSize = 14;
  // Posts the ranking "update" after each refresh; unset where the scene has no ranking.
  std::function<void()> rankingUpdate;

  ~Experience() override;

  // Adds `e` and levels up once if that reaches the threshold; true when it did. A gain of
  // nothing (or less) changes nothing, so opening a machine never levels up.
  bool GainExp(int64_t e);
  // GainExp, then the well shows the numbers and the ranking hears of them.
  void LevelUpdate(int64_t exp);

  std::string dumpKey() const override { return "experience"; }
  platform::Json dumpState() const override;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void store();
  void showLevelUp();
  void refresh();
};

}  // namespace game
