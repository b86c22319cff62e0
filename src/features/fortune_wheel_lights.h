#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/draw_list.h"
#include "platform/scene/node.h"
#include "platform/time/sequence.h"

namespace platform {
class Random;
namespace ui {
class UiImage;
}
}  // namespace platform

namespace game {

// Appends the T components below `parent` (itself left out), in hierarchy order: how the
// wheel finds its sectors and the rings their lights.
template <class T>
void collectUnder(const platform::Node& parent, std::vector<T*>& out) {
  for (size_t i = 0; i < parent.childCount(); ++i) {
    const platform::Node& c = *parent.child(i);
    if (T* t = c.get<T>()) out.push_back(t);
    collectUnder(c, out);
  }
}

// One light of a ring: shows the unlit or the lit picture in its own image.
class DotLight : public platform::Component {
 public:
  platform::ui::UiImage* spRend = nullptr;

  void show(const platform::PictureRef& sprite);

 protected:
  // Taken at creation rather than at start, so a wheel that starts first can already set it.
  void awake() override;
};

// The light shows a ring plays, shared by the fortune wheel and the decorative LightFlash:
// the idle blink that ends in a sweep, and the chasers of a spin. Its sequences belong to
// `owner` and stop with it.
class LightRing {
 public:
  std::vector<DotLight*> lightObjs;
  std::array<platform::PictureRef, 2> dots;  // unlit, lit
  int32_t count = 0;                         // blink steps since the last sweep

  // The DotLights under `parent`, in hierarchy order.
  void collect(const platform::Node& parent);
  void stopAll();
  void allUnlit();

  // Every 0.2 s the even lights show sp1 and the odd ones sp2, swapping each time, until the
  // count passes a random 10 to 29; then a sweep runs once round and the blink starts over.
  void startIdle(platform::Component& owner, platform::PictureRef sp1, platform::PictureRef sp2);
  // Two neighbouring lights lit at a time, running round from `index`, for ever.
  void startChaser(platform::Component& owner, int32_t index);

 private:
  platform::Sequence PlayAnimationWhenStationary(platform::Random* random, platform::PictureRef sp1,
                                                 platform::PictureRef sp2);
  platform::Sequence SymetricLightMovement(int32_t index);
  platform::Sequence LightAnimDuringSpinning(int32_t index);
  void show(size_t i, const platform::PictureRef& sprite);

  std::vector<platform::SequenceHandle> running_;
};

// A decorative ring of lights that plays by itself: every 5 to 10 s it switches, at random,
// between the idle blink and three chasers spread round the ring.
class LightFlash : public platform::Component {
 public:
  platform::Node* lightsParent = nullptr;
  std::array<platform::PictureRef, 2> dots;  // unlit, lit

  const LightRing& ring() const { return ring_; }

 protected:
  void start() override;

 private:
  platform::Sequence cycle();
  LightRing ring_;
};

}  // namespace game
