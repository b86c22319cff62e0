#pragma once

#include "platform/scene/component.h"

namespace game {

// When its scene starts, shows whatever interstitial the banner and interstitial service has
// ready, then has it prepare the next one: a scene shows the one its predecessor prepared.
class InterstitialAd : public platform::Component {
 protected:
  void start() override;
};

}  // namespace game
