/*
 * Asks for a bottom banner at scene start, initialising first because the house service ignores
 * addBanner before that.
 */
#include "shell/ads/banner_ad.h"

#include "platform/device/ads.h"
#include "platform/services.h"

namespace game {

void BannerAd::start() {
  platform::BannerAdService& ads = services().ads.banners();
  ads.initialize();
  ads.addBanner(platform::AdPosition::Bottom);
}

}  // namespace game
