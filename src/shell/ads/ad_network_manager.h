#pragma once

#include "platform/scene/component.h"

namespace game {

// Shows the one interstitial of its scene from the shared keyed service: from the scene's
// start it asks every frame whether one is ready (requesting a preload when not), shows the
// first that is, and never another however long the scene runs.
class AdNetworkManager : public platform::Component {
 public:
  // Whether this scene's interstitial is still to come.
  bool show_Interstitial = false;

 protected:
  void start() override;
  void update(float dt) override;
};

}  // namespace game
