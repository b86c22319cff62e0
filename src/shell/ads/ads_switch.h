#pragma once

namespace platform {
class Node;
class SettingsStore;
}  // namespace platform

namespace game {

// The player's switch for the house promotions: the setting "adsOff" (1 turns banners and
// interstitials off, kept across runs) and the lobby's "PromotionsToggle" that flips it.
inline constexpr const char* kAdsOffKey = "adsOff";

bool adsOff(const platform::SettingsStore& settings);

// The toggle, on while promotions show, at the bottom-right corner of `canvas`.
void buildPromotionsToggle(platform::Node& canvas);

}  // namespace game
