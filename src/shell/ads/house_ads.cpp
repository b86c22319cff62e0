/*
 * Serves both ad services from one PromotionDesk, placing what it shows in the current scene. Each
 * service keeps its own flag for a preloaded interstitial, and both go through openInterstitial,
 * which asks mayInterrupt first.
 */
#include "shell/ads/house_ads.h"

#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "shell/ads/ads_switch.h"
#include "shell/ads/house_banner.h"
#include "shell/ads/interstitial_panel.h"
#include "shell/ads/play_idle.h"

namespace game {

platform::Scene* HouseAds::scene() {
  platform::Scene* s = scenes_.current();
  if (!s || !s->hasServices()) return nullptr;
  desk_.load(s->services().resources.root());
  return s;
}

// Keyed::isReady calls this each frame while an interstitial is awaited, so it only looks and does
// not load the promotions.
bool HouseAds::mayInterrupt() const {
  platform::Scene* s = scenes_.current();
  if (!s || !s->hasServices() || scenes_.loadPending()) return false;
  if (adsOff(s->services().settings) || !playIsIdle()) return false;
  // Must match the canvas name that buildInterstitialPanel uses, or a second panel could open over
  // the first.
  return !s->root().find("InterstitialCanvas");
}

// Loads the card of every promotion, since the one to show is picked only on opening; a single
// card that loads is enough for true.
bool HouseAds::preload() {
  platform::Scene* s = scene();
  if (!s) return false;
  bool any = false;
  for (const Promotion& p : desk_.all())
    if (s->services().resources.load(p.card)) any = true;
  return any;
}

bool HouseAds::openInterstitial() {
  platform::Scene* s = scene();
  if (!s || !mayInterrupt()) return false;
  // Asked for only after mayInterrupt agrees, so a refused attempt takes no promotion from the
  // desk.
  const Promotion* p = desk_.next(s->name());
  if (!p) return false;
  buildInterstitialPanel(s->root(), *p);
  return true;
}

void HouseAds::Banners::addBanner(platform::AdPosition position) {
  if (!initialized_) return;
  platform::Scene* s = house_.scene();
  if (!s) return;
  // The player's switch is not checked here: the banner is built even when promotions are off, and
  // its BannerSwitch keeps it hidden.
  if (const Promotion* p = house_.desk_.next(s->name())) buildHouseBanner(s->root(), *p, position);
}

void HouseAds::Banners::showInterstitial() {
  // Kept for a better moment when play or the player's switch says not now.
  if (initialized_ && prepared_ && house_.openInterstitial()) prepared_ = false;
}

void HouseAds::Banners::loadInterstitial() {
  if (initialized_ && house_.preload()) prepared_ = true;
}

void HouseAds::Keyed::requestPreload() {
  // Does nothing once preloaded, so a caller may repeat it every frame.
  if (initialized_ && !preloaded_) preloaded_ = house_.preload();
}

void HouseAds::Keyed::show() {
  // A refused opening leaves the flag set, so the preload is kept for a later try.
  if (preloaded_ && house_.openInterstitial()) preloaded_ = false;
}

}  // namespace game
