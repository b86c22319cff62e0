#pragma once

namespace platform {
class Node;
class Scene;
}  // namespace platform

namespace game {

// The lobby's advertising: the house banner at the bottom (BannerAd) and, beside it, the
// player's "Promotions" switch (left out when the run shows no advertising at all).
void buildLobbyAds(platform::Node& canvas);

// A machine's advertising: its one interstitial at the start (AdNetworkLoader with the key
// from the game's advertising data, and AdNetworkManager). A machine has no banner: every
// edge of its screen is in use.
void buildSlotAds(platform::Scene& scene);

}  // namespace game
