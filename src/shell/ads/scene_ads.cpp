/*
 * Attaches advertising components to a scene. The lobby gets a banner and, where any advertising
 * shows, the promotions switch; a machine gets a loader, given its key here, and a manager on one
 * shared node.
 */
#include "shell/ads/scene_ads.h"

#include <fstream>
#include <string>

#include "platform/device/ads.h"
#include "platform/storage/json.h"
#include "platform/scene/node.h"
#include "platform/media/resources.h"
#include "platform/scene/scene.h"
#include "platform/services.h"
#include "shell/ads/ad_network_loader.h"
#include "shell/ads/ad_network_manager.h"
#include "shell/ads/ads_switch.h"
#include "shell/ads/banner_ad.h"

namespace game {

namespace {

// The keyed service's application key from assets/ads.json; empty when the file lacks one,
// which the loader reports.
std::string sdkKey(const platform::Scene& scene) {
  std::ifstream in(scene.services().resources.root() / "ads.json");
  // The last argument turns parse exceptions off, so a missing or malformed file does not throw
  // here.
  const platform::Json data = platform::Json::parse(in, nullptr, false);
  return platform::jsonValue<std::string>(data, "sdkKey", "");
}

}  // namespace

void buildLobbyAds(platform::Node& canvas) {
  // The canvas must already belong to a scene: the banner hangs from that scene's root, not from
  // the canvas.
  platform::Scene& scene = *canvas.scene();
  scene.root().createChild("BannerAd").add<BannerAd>();
  if (scene.services().ads.showsAnything()) buildPromotionsToggle(canvas);
}

void buildSlotAds(platform::Scene& scene) {
  platform::Node& n = scene.root().createChild("AdNetwork");
  n.add<AdNetworkLoader>().SDKKey = sdkKey(scene);
  n.add<AdNetworkManager>();
}

}  // namespace game
