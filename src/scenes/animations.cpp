#include "scenes/animations.h"

#include <algorithm>
#include <string>

#include "platform/media/resources.h"
#include "shell/gif_image.h"

namespace game {

platform::AnimatorTable panelAnimation(bool startShown) {
  platform::AnimatorTable t;
  platform::AnimatorState shown{"Shown", true, 1.0f, std::nullopt, 1.0f, std::nullopt, 0.3f};
  platform::AnimatorState hidden{"Hidden", false, 0.0f, std::nullopt, 0.9f, std::nullopt, 0.25f};
  t.states = {shown, hidden};
  // A trigger for the state the panel is already in is taken and changes nothing; left
  // pending, the machine's "Show" at scene start would undo the first "Hide" at once.
  t.transitions = {{"Hidden", "Show", "Shown"},  {"Hidden", "Open", "Shown"},
                   {"Shown", "Hide", "Hidden"},  {"Shown", "Close", "Hidden"},
                   {"Shown", "Show", "Shown"},   {"Shown", "Open", "Shown"},
                   {"Hidden", "Hide", "Hidden"}, {"Hidden", "Close", "Hidden"}};
  t.initial = startShown ? "Shown" : "Hidden";
  return t;
}

platform::AnimatorTable popAnimation() {
  platform::AnimatorTable t;
  platform::AnimatorState rest{"Rest", true, 1.0f, std::nullopt, 1.0f, std::nullopt, 0.2f};
  platform::AnimatorState pop{"Pop", true, 1.0f, std::nullopt, 1.0f, platform::AnimatorPulse{0.08f, 0.5f}, 0.15f};
  t.states = {rest, pop};
  t.transitions = {{std::string(platform::Animator::kAny), "Open", "Pop"}, {"Pop", "Close", "Rest"}};
  t.initial = "Rest";
  return t;
}

platform::AnimatorTable featureAnimation(float hiddenScale, std::optional<platform::Vec3> hiddenSlide,
                                         std::optional<platform::AnimatorPulse> pulse) {
  platform::AnimatorTable t;
  std::optional<platform::Vec3> rest;
  if (hiddenSlide) rest = platform::Vec3{};
  platform::AnimatorState shown{"Shown", true, 1.0f, rest, 1.0f, pulse, 0.3f};
  platform::AnimatorState hidden{"Hidden", false, 0.0f, hiddenSlide, hiddenScale, std::nullopt, 0.25f};
  t.states = {shown, hidden};
  const std::string any(platform::Animator::kAny);
  t.transitions = {{any, "Open", "Shown"}, {any, "Show", "Shown"}, {any, "Close", "Hidden"}, {any, "Hide", "Hidden"}};
  t.initial = "Hidden";
  return t;
}

void loopSettledWinText(GifImage& gif, platform::Resources& resources, const std::string& folder) {
  // The win texts pop in, settle into a glow that repeats every kBeat frames, and end on
  // kFade frames that a fading playback fades over.
  constexpr size_t kBeat = 12, kFade = 10;
  std::vector<platform::PictureRef> frames = resources.loadAll(folder);
  std::erase_if(frames, [](const platform::PictureRef& p) { return !p; });
  if (frames.size() >= kFade + kBeat) frames.resize(frames.size() - kFade);
  gif.gifPath.clear();
  gif.lstSprite = std::move(frames);
  gif.loop = true;
  gif.from = static_cast<int32_t>(gif.lstSprite.size() - std::min(gif.lstSprite.size(), kBeat));
}

}  // namespace game
