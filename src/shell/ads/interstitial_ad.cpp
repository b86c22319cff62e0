#include "shell/ads/interstitial_ad.h"

#include "platform/device/ads.h"
#include "platform/services.h"

namespace game {

void InterstitialAd::start() {
  platform::BannerAdService& ads = services().ads.banners();
  ads.initialize();
  // Show before load: what shows now was prepared earlier.
  ads.showInterstitial();
  ads.loadInterstitial();
}

}  // namespace game
