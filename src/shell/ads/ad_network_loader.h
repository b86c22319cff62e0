#pragma once

#include <ostream>
#include <string>

#include "platform/scene/component.h"

namespace platform {
class InterstitialAdService;
}

namespace game {

// Sets up the keyed interstitial service when its scene starts: obtains its default instance,
// keeps it as the run's shared instance, hands it the application key and asks for a first
// preload. Without a key it only warns, and the service stays unset.
class AdNetworkLoader : public platform::Component {
 public:
  // The application key; the scene gives it from the game's advertising data.
  std::string SDKKey;
  // Where the set-up warning goes.
  std::ostream* log = nullptr;

  // The instance a loader obtained in this run, or null before any did.
  static platform::InterstitialAdService* sharedInstance(platform::Services& services);

 protected:
  void start() override;
};

}  // namespace game
