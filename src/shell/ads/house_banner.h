#pragma once

#include "platform/device/ads.h"
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"

namespace platform {
class Node;
}

namespace game {

struct Promotion;

// Shows the house banner while the player has promotions on, hides it while they are off:
// the switch takes effect at once, in either direction. `dump` shows it under "banner": the
// machine it opens and whether it is shown.
class BannerSwitch : public platform::Component, public platform::DumpSource {
 public:
  platform::Node* banner = nullptr;
  std::string opens;  // the promoted machine's scene

  std::string dumpKey() const override { return "banner"; }
  platform::Json dumpState() const override;

 protected:
  void start() override { update(0); }
  void update(float dt) override;
};

// The house banner: "BannerButton", about 728 x 90, with the promoted machine's card, its name
// and a PLAY sign; a click opens that machine. It gets a canvas of its own above the scene's,
// centred on the `position` edge 12 px in, under a BannerSwitch.
platform::Node& buildHouseBanner(platform::Node& sceneRoot, const Promotion& promotion,
                                 platform::AdPosition position);

}  // namespace game
