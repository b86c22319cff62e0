/*
 * Polls the shared interstitial service each frame until one interstitial has been handed to show.
 */
#include "shell/ads/ad_network_manager.h"

#include "platform/device/ads.h"
#include "shell/ads/ad_network_loader.h"

namespace game {

void AdNetworkManager::start() { show_Interstitial = true; }

void AdNetworkManager::update(float /*dt*/) {
  if (!show_Interstitial) return;
  platform::InterstitialAdService* ads = AdNetworkLoader::sharedInstance(services());
  // The flag stays set, so a service that a loader shares later is still picked up.
  if (!ads) return;
  if (ads->isReady()) {
    show_Interstitial = false;
    ads->show();
  } else {
    ads->requestPreload();
  }
}

}  // namespace game
