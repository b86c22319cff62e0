#pragma once

#include "platform/scene/component.h"

namespace game {

// Puts the banner and interstitial service's banner at the bottom of the screen when its
// scene starts. The banner stays for the life of the scene.
class BannerAd : public platform::Component {
 protected:
  void start() override;
};

}  // namespace game
