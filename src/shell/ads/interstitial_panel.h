#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/dump_source.h"

namespace platform {
class Node;
namespace ui {
class Label;
}
}  // namespace platform

namespace game {

struct Promotion;

// The house interstitial on screen: a promotion of another machine over a shade that keeps
// clicks off the scene. It never holds the player: its close button comes within
// kCloseDelay seconds (a countdown stands in its place until then), and it closes by itself
// the moment play needs the screen (a spin, a feature) or the player turns promotions off.
// A scene change takes it away with the scene. `dump` shows it under "interstitial": the
// machine it opens, how long it has shown and whether it can be closed.
class InterstitialPanel : public platform::Component, public platform::DumpSource {
 public:
  static constexpr float kCloseDelay = 3.0f;

  std::string opens;  // the promoted machine's scene
  std::string dumpKey() const override { return "interstitial"; }
  platform::Json dumpState() const override;

  platform::Node* closeButton = nullptr;
  platform::Node* countdownWell = nullptr;  // holds the countdown's seconds
  platform::ui::Label* countdown = nullptr;

  float shownFor() const { return shownFor_; }
  void Close();
  // Shows the close button once the delay is over, the seconds left until then.
  void showCountdown();

 protected:
  void start() override { showCountdown(); }
  void update(float dt) override;

 private:
  float shownFor_ = 0;
};

// Builds "InterstitialPanel" for `promotion` on a canvas of its own above everything the
// scene shows: the card, the machine's name, "InterstitialPlayButton" (opens the machine) and
// "InterstitialCloseButton".
InterstitialPanel& buildInterstitialPanel(platform::Node& sceneRoot, const Promotion& promotion);

}  // namespace game
