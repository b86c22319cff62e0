#include "scenes/animations.h"

#include <string>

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

}  // namespace game
