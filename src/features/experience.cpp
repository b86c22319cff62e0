// Experience and levels: the threshold rule, reading and writing the stored counters, and a
// gain with its level-up.
#include "features/experience.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/scene/node.h"
#include "platform/services.h"
#include "platform/storage/settings_store.h"

namespace game {

namespace {

constexpr int64_t kExpLimit = std::numeric_limits<int64_t>::max();
constexpr int32_t kLevelLimit = std::numeric_limits<int32_t>::max();

int64_t addSaturating(int64_t a, int64_t b) { return a > kExpLimit - b ? kExpLimit : a + b; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

int32_t levelThreshold(int32_t level, int32_t base, float mod) {
  const float v = std::pow(mod, static_cast<float>(level)) * static_cast<float>(base);
  if (!(v >= 1.0f)) return 1;  // also a NaN
  if (v >= 2147483648.0f) return kLevelLimit;
  return static_cast<int32_t>(std::floor(v));
}

int64_t parseStoredExperience(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range || value > static_cast<uint64_t>(kExpLimit)) return kExpLimit;
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return static_cast<int64_t>(value);
}

Experience* Experience::Instance = nullptr;

Experience::~Experience() {
  if (Instance == this) Instance = nullptr;
}

void Experience::awake() {
  // Loaded before any start, so the machine's first refresh shows the stored numbers.
  Instance = this;
  auto& settings = services().settings;
  vLevel = std::max(1, settings.getInt("playerLevel", 1));
  allEXP = parseStoredExperience(settings.getString("playerEXP", "0"));
  vCurrExp = parseStoredExperience(settings.getString("playerCurEXP", "0"));
  vExpLeft = levelThreshold(vLevel, vExpBase, vExpMod);
}

void Experience::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool Experience::GainExp(int64_t e) {
  if (e <= 0) return false;
  vCurrExp = addSaturating(vCurrExp, e);
  allEXP = addSaturating(allEXP, e);
  const bool levelUp = vCurrExp >= vExpLeft;
  if (levelUp) {
    if (vLevel < kLevelLimit) ++vLevel;
    vCurrExp -= vExpLeft;
    vExpLeft = levelThreshold(vLevel, vExpBase, vExpMod);
  }
  store();
  if (levelUp) {
    // Level and both counters together: a quit right after this cannot find a new level
    // beside the experience that earned it and level up on it a second time.
    (void)services().settings.save();  // a failed save is retried with the next change
    showLevelUp();
  }
  return levelUp;
}

void Experience::store() {
  auto& settings = services().settings;
  settings.setInt("playerLevel", vLevel);
  settings.setString("playerEXP", std::to_string(allEXP));
  settings.setString("playerCurEXP", std::to_string(vCurrExp));
}

void Experience::showLevelUp() {
  if (!fxLVUP || !fxLVUP->parent() || !fxLVUP->prefab()) return;
  platform::Node& copy = fxLVUP->cloneUnder(*fxLVUP->parent());
  copy.setLocalPosition(fxLVUP->localPosition());
  copy.setLocalScale(fxLVUP->localScale());
  copy.setActive(true);
  copy.destroy(3.0);
}

platform::Json Experience::dumpState() const {
  return {{"level", vLevel}, {"curExp", vCurrExp}, {"expLeft", vExpLeft}, {"allExp", allEXP}};
}

}  // namespace game
