/*
 * Fills the shared interstitial slot of the scene's services, which sharedInstance reads back for
 * code such as AdNetworkManager.
 */
#include "shell/ads/ad_network_loader.h"

#include <iostream>

#include "platform/device/ads.h"
#include "platform/services.h"

namespace game {

platform::InterstitialAdService* AdNetworkLoader::sharedInstance(platform::Services& services) {
  return services.ads.sharedInterstitials;
}

void AdNetworkLoader::start() {
  if (SDKKey.empty()) {
    (log ? *log : std::cerr) << "slots: AdNetworkLoader has no SDK key; fill it in to show "
                                "interstitials\n";
    return;
  }
  platform::AdServices& ads = services().ads;
  platform::InterstitialAdService& instance = ads.defaultInterstitials();
  ads.sharedInterstitials = &instance;
  // The key must come before initialize, since the house service counts as initialised only with a
  // key and ignores preload requests until then.
  instance.setKey(SDKKey);
  instance.initialize();
  instance.requestPreload();
}

}  // namespace game
