// The rings of lights: one light's picture, the blink, sweep and chaser shows, and the
// decorative ring that changes show by itself.
#include "features/fortune_wheel_lights.h"

#include <algorithm>
#include <utility>

#include "platform/scene/node.h"
#include "platform/random.h"
#include "platform/media/resources.h"
#include "platform/services.h"
#include "platform/ui/ui_image.h"

namespace game {

void DotLight::awake() { spRend = node().get<platform::ui::UiImage>(); }

void DotLight::show(const platform::PictureRef& sprite) {
  if (spRend) spRend->setPicture(sprite);
}

void LightRing::collect(const platform::Node& parent) {
  lightObjs.clear();
  collectUnder(parent, lightObjs);
}

// Stopping a sequence leaves its lights as last drawn, so callers run allUnlit next, before they
// start another show.
void LightRing::stopAll() {
  for (platform::SequenceHandle& h : running_) h.stop();
  running_.clear();
}

void LightRing::allUnlit() {
  for (size_t i = 0; i < lightObjs.size(); ++i) show(i, dots[0]);
}

void LightRing::show(size_t i, const platform::PictureRef& sprite) {
  if (i < lightObjs.size() && lightObjs[i]) lightObjs[i]->show(sprite);
}

void LightRing::startIdle(platform::Component& owner, platform::PictureRef sp1, platform::PictureRef sp2) {
  running_.push_back(
      owner.startSequence(PlayAnimationWhenStationary(&owner.services().cosmeticRandom, std::move(sp1), std::move(sp2))));
}

void LightRing::startChaser(platform::Component& owner, int32_t index) {
  running_.push_back(owner.startSequence(LightAnimDuringSpinning(index)));
}

// The pictures are taken by value, since the loop swaps its own pair and keeps it across waits.
platform::Sequence LightRing::PlayAnimationWhenStationary(platform::Random* random, platform::PictureRef sp1,
                                                          platform::PictureRef sp2) {
  for (;;) {
    co_await platform::wait(0.2);
    ++count;
    for (size_t i = 0; i < lightObjs.size(); ++i) show(i, i % 2 == 0 ? sp1 : sp2);
    // The limit is drawn anew at each step: a count of 9 or less never ends the blink, 10 ends it
    // only if 10 is drawn, and 29 always does.
    if (count < random->range(10, 30)) {
      std::swap(sp1, sp2);
      continue;
    }
    co_await SymetricLightMovement(0);
    count = 0;
    // The swaps may have left the pair either way round, so it is reset and the even lights begin
    // unlit again.
    sp1 = dots[0];
    sp2 = dots[1];
  }
}

platform::Sequence LightRing::SymetricLightMovement(int32_t index) {
  // A negative index would become a huge size_t and skip the whole sweep, hence the clamp to 0.
  for (auto i = static_cast<size_t>(std::max(index, 0)); i < lightObjs.size(); ++i) {
    show(i, dots[1]);
    co_await platform::wait(0.05);
    show(i, dots[0]);
    co_await platform::nextFrame();
  }
}

platform::Sequence LightRing::LightAnimDuringSpinning(int32_t index) {
  for (;;) {
    // Waiting before the wrap test lets a ring of fewer than two lights, which wraps every time,
    // still yield instead of looping within one frame.
    co_await platform::wait(0.05);
    // A pair needs index + 1 to exist: with 20 lights the last even pair is 18 and 19, then 20 >=
    // 19 wraps to 0.
    if (index >= static_cast<int32_t>(lightObjs.size()) - 1) {
      index = 0;
      continue;
    }
    const auto i = static_cast<size_t>(index);
    show(i, dots[1]);
    show(i + 1, dots[1]);
    co_await platform::wait(0.1);
    show(i, dots[0]);
    show(i + 1, dots[0]);
    index += 2;
  }
}

// The ring needs its pictures and lights before cycle runs; without lightsParent it stays empty
// and the shows draw nothing.
void LightFlash::start() {
  ring_.dots = dots;
  if (lightsParent) ring_.collect(*lightsParent);
  startSequence(cycle());
}

platform::Sequence LightFlash::cycle() {
  platform::Random& random = services().cosmeticRandom;
  for (;;) {
    ring_.stopAll();
    ring_.allUnlit();
    const auto n = static_cast<int32_t>(ring_.lightObjs.size());
    if (random.value() <= 0.5f) {
      ring_.startIdle(*this, dots[0], dots[1]);
    } else {
      // With 20 lights the chasers start at 0, 6 and 13.
      for (int32_t at : {0, n / 3, 2 * n / 3}) ring_.startChaser(*this, at);
    }
    co_await platform::wait(random.range(5.0f, 10.0f));
  }
}

}  // namespace game
